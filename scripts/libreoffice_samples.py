"""What the record-libreoffice-* scripts share: building the sample program (our XLSX writer through the
kit, scripts/libreoffice-xlsx-samples.cpp), converting with LibreOffice, and writing fixtures.

The recorded answers go to tests/kit/fixtures/libreoffice/, with the sample they are about, so the
tests compare our reading of the sample with LibreOffice's answers without LibreOffice.
"""
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
BUILD = REPO / "build-lo-check"
FIXTURES = REPO / "tests" / "kit" / "fixtures" / "libreoffice"


def run(command, **kwargs):
    subprocess.run([str(part) for part in command], check=True, **kwargs)


def ensure_packages(*packages):
    """Installs the Debian packages a script needs and the machine lacks (the tests need none)."""
    missing = [p for p in packages
               if subprocess.run(["dpkg-query", "-W", "-f=${Status}", p], capture_output=True,
                                 text=True).stdout != "install ok installed"]
    if missing:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        run(sudo + ["apt-get", "install", "-y", "--no-install-recommends", *missing])


def kit_program(source):
    """Builds the kit (Release, in build-lo-check) and links scripts/`source` against it; gives the
    program's path. The one place that knows the kit's link line, for every LibreOffice check."""
    if shutil.which("soffice") is None:
        sys.exit("LibreOffice (soffice) is not installed")
    run(["cmake", "-S", REPO, "-B", BUILD, "-DHQ_TESTS=OFF", "-DCMAKE_BUILD_TYPE=Release"],
        stdout=subprocess.DEVNULL)
    run(["cmake", "--build", BUILD, f"-j{min(os.cpu_count() or 1, 3)}", "--target", "hq_kit"],
        stdout=subprocess.DEVNULL)
    libraries = sorted(str(p) for p in (BUILD / "kit").rglob("*.a"))
    system_libs = subprocess.run(["pkg-config", "--libs", "libzip", "libdeflate"], check=True,
                                 capture_output=True, text=True).stdout.split()
    program = BUILD / Path(source).stem
    run(["c++", "-std=c++20", "-O2", "-Wall", "-Wextra", "-I", REPO / "kit", "-I", REPO / "kit" / "include",
         REPO / "scripts" / source, "-Wl,--start-group", *libraries, "-Wl,--end-group", *system_libs,
         "-lpugixml", "-lz", "-pthread", "-o", program])
    return program


def sample_program():
    """Builds the kit and the XLSX sample program; gives the program's path."""
    return kit_program("libreoffice-xlsx-samples.cpp")


RECALCULATE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse">\
<value>0</value></prop></item>
</oor:items>
"""


def convert(source, target, outdir, produced=None, recalculate=False):
    """LibreOffice converts `source` to `target` ("xlsx", "csv:...", "pdf") in outdir; gives the result,
    the file named `produced` when the conversion writes another name than the source's with the
    target's extension. With `recalculate`, LibreOffice calculates every formula of the file on load
    instead of showing the values the file holds."""
    outdir = Path(outdir)
    profile = Path("/tmp") / f"lo-record-{os.getpid()}{'-recalc' if recalculate else ''}"
    if recalculate:
        (profile / "user").mkdir(parents=True, exist_ok=True)
        (profile / "user" / "registrymodifications.xcu").write_text(RECALCULATE, encoding="utf-8")
    run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to", target,
         source, "--outdir", outdir], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    converted = outdir / (produced or Path(source).stem + "." + target.split(":")[0])
    if not converted.exists():
        sys.exit(f"LibreOffice did not convert {source} to {target}")
    return converted


def version():
    words = subprocess.run(["soffice", "--version"], capture_output=True, text=True).stdout.split()
    return " ".join(words[:2]) if words else "LibreOffice"


def write_json(name, value):
    """Writes FIXTURES/name: the top level's entries one a line, lists of lists one entry a line."""
    FIXTURES.mkdir(parents=True, exist_ok=True)
    line = lambda item: json.dumps(item, ensure_ascii=False)
    out = ["{"]
    keys = list(value)
    for i, key in enumerate(keys):
        item = value[key]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(item, list) and item and isinstance(item[0], (list, dict)):
            out.append(f"  {line(key)}: [")
            out.extend(f"    {line(e)}{',' if j + 1 < len(item) else ''}" for j, e in enumerate(item))
            out.append(f"  ]{comma}")
        else:
            out.append(f"  {line(key)}: {line(item)}{comma}")
    out.append("}")
    (FIXTURES / name).write_text("\n".join(out) + "\n", encoding="utf-8")


def keep_sample(path, name=None):
    """Copies a sample into the fixture folder."""
    FIXTURES.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(path, FIXTURES / (name or Path(path).name))
