// Options, script reading and the line-by-line report of the fmhost command.
#include "sim/fmhost_cli.h"

#include "sim/evaluator.h"
#include "sim/host.h"
#include "sim/output_format.h"
#include "sim/script_parser.h"
#include "sim/script_reader.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

namespace sim {
namespace {

// Exit codes that RunFmhost returns. 0 means the chosen mode finished. 1 means a script line, the
// module or a file failed. 2 means the arguments could not be parsed, and then the usage text
// follows the message.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// This is the GetString buffer in UTF-16 units when --size is absent. --size can set anything from
// 0 up to kLargestStringBuffer, which is 1 << 20 = 1048576 units; ParseOptions refuses more.
constexpr uint64_t kDefaultStringBuffer = 1024;
constexpr uint64_t kLargestStringBuffer = 1 << 20;

const char* const kUsage =
    "usage: fmhost [--module PATH] [--ext-version N] SCRIPT   (SCRIPT - reads standard input)\n"
    "       fmhost [--module PATH] [--ext-version N] --list\n"
    "       fmhost [--module PATH] --string ID [--size N]\n";

// After ParseOptions returns, exactly one of list, stringId and script is set. The other fields
// keep their defaults unless an option changed them. A script of "-" means standard input.
struct Options {
    std::string module = DefaultModulePath();
    // This default is taken from HostOptions, so without --ext-version the command and the Host
    // write the same version into the call block.
    int16_t extensionVersion = HostOptions{}.extensionVersion;
    bool list = false;
    std::optional<uint64_t> stringId;
    uint64_t stringBuffer = kDefaultStringBuffer;
    std::optional<std::string> script;
};

struct UsageError {
    std::string message;
};

// from_chars must use up the whole text. "12x" fails because end stops at 'x'. A value outside
// Integer's range fails too, such as 40000 for int16_t or "-1" for uint64_t. Empty text is refused
// explicitly.
template <class Integer>
Integer ParseInteger(const std::string& option, const std::string& text) {
    Integer value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError{option + " needs a whole number, not '" + text + "'"};
    }
    return value;
}

// Reads the arguments in one pass. A repeated option such as two --module keeps the last value.
// The check that exactly one mode was given waits until every argument has been seen.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // This advances i, so the main loop skips the consumed value. On the last argument it
        // raises "needs a value" instead of reading past the end.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        if (arg == "--module") {
            options.module = value();
        } else if (arg == "--ext-version") {
            options.extensionVersion = ParseInteger<int16_t>(arg, value());
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--string") {
            options.stringId = ParseInteger<uint64_t>(arg, value());
        } else if (arg == "--size") {
            options.stringBuffer = ParseInteger<uint64_t>(arg, value());
            if (options.stringBuffer > kLargestStringBuffer) {
                throw UsageError{"--size is at most " + std::to_string(kLargestStringBuffer) + " units"};
            }
        } else if (arg != "-" && arg.rfind("-", 0) == 0) {
            throw UsageError{"unknown option " + arg};
        } else if (options.script) {
            throw UsageError{"only one script can run at a time"};
        } else {
            options.script = arg;
        }
    }
    // Zero modes, such as only --module, and two modes, such as --list with a script, both end in
    // this usage error.
    const int modes = (options.list ? 1 : 0) + (options.stringId ? 1 : 0) + (options.script ? 1 : 0);
    if (modes != 1) throw UsageError{"give exactly one of SCRIPT, --list or --string ID"};
    return options;
}

// The value a function without arguments gives, for the error line after a failed call.
std::string AskModule(Host& host, const char* function) {
    // An unregistered function yields a note in brackets instead of a value, so the error line
    // still prints. Call is given no arguments, so a registration with minArgs above 0 makes it
    // raise HostError.
    const fmwrapper::Registration* registration = host.Find(function);
    if (registration == nullptr) return std::string("(") + function + " is not registered)";
    return FormatValue(host.Call(*registration, {}).result);
}

void PrintOutcome(Host& host, const LineOutcome& outcome, std::ostream& out) {
    // The line is put together first and written whole: one write instead of one per part.
    std::string line = std::to_string(outcome.code);
    line += '\t';
    line += FormatValue(outcome.value);
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    // A code of -1 adds a second line: "error", the module's last error code and its message,
    // separated by tabs. They are asked for right after the failed call.
    if (outcome.code == -1) {
        out << "error\t" << AskModule(host, "QT_GetLastError") << '\t'
            << AskModule(host, "QT_GetLastErrorMessage") << '\n';
    }
}

// Creates one Host and one Evaluator for the whole run, so variables persist from line to line.
// Returns 0 at the end of the script. A parse or script error returns 1. HostError from Init or a
// call escapes to RunFmhost.
int RunScript(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string& name = *options.script;
    std::ifstream file;
    if (name != "-") {
        file.open(name, std::ios::binary);
        // errno is read right after the failed open, so the message reports that open's reason.
        if (!file) throw HostError("cannot open script " + name + ": " + std::strerror(errno));
    }
    std::istream& source = name == "-" ? in : file;

    // The Host lives until RunScript returns. Its destructor therefore sends Shutdown and unloads
    // the module after the last printed line, even on an error return.
    Host host(options.module, HostOptions{options.extensionVersion});
    host.Init();
    Evaluator evaluator(host);
    // One line at a time: read, parse, run, print. What the script made so far stays printed when a
    // later line stops it.
    ScriptReader reader(source, name);
    while (true) {
        try {
            const Statement* statement = reader.Next();
            if (statement == nullptr) return kExitOk;
            PrintOutcome(host, evaluator.Run(*statement), out);
        } catch (const ParseError& error) {
            // Flushing first puts every line already printed ahead of the message when both
            // streams reach one terminal.
            out.flush();
            err << "fmhost: " << name << ": syntax error at " << error.what() << '\n';
            return kExitFailed;
        } catch (const ScriptError& error) {
            out.flush();
            err << "fmhost: " << name << ": " << error.what() << '\n';
            return kExitFailed;
        }
    }
}

// Init is needed because the table is cleared and then filled by the module during Init. Each
// registration gives one tab-separated line: id, name, minimum and maximum argument counts, flags
// and prototype.
int ListRegistrations(const Options& options, std::ostream& out) {
    Host host(options.module, HostOptions{options.extensionVersion});
    host.Init();
    for (const auto& [id, registration] : fmwrapper::Registrations()) {
        char flags[16];
        // Flags show as at least four upper-case hex digits, so 5 prints as "0x0005". For a 32-bit
        // unsigned value, "0x", eight digits and a NUL fit in the 16 bytes.
        std::snprintf(flags, sizeof flags, "0x%04X", static_cast<unsigned>(registration.displayFlags));
        out << id << '\t' << fmwrapper::Utf16ToUtf8(registration.name) << '\t' << registration.minArgs << '\t'
            << registration.maxArgs << '\t' << flags << '\t' << fmwrapper::Utf16ToUtf8(registration.prototype)
            << '\n';
    }
    return kExitOk;
}

// Loads the module and sends only GetString. The text up to the first NUL is printed as UTF-8 on
// one line.
int PrintString(const Options& options, std::ostream& out) {
    Host host(options.module, HostOptions{options.extensionVersion});
    out << fmwrapper::Utf16ToUtf8(host.GetString(*options.stringId, options.stringBuffer)) << '\n';
    return kExitOk;
}

}  // namespace

// Usage errors are caught on their own, so only they print the usage text and exit with 2. Any
// std::exception from a mode, including HostError and a failed script read, exits with 1 after out
// is flushed.
int RunFmhost(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& error) {
        err << "fmhost: " << error.message << '\n' << kUsage;
        return kExitUsage;
    }
    try {
        if (options.list) return ListRegistrations(options, out);
        if (options.stringId) return PrintString(options, out);
        return RunScript(options, in, out, err);
    } catch (const std::exception& error) {
        out.flush();
        err << "fmhost: " << error.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace sim
