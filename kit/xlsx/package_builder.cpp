/*
 * Collects package parts, their content types and their relationships, and writes them out in one
 * pass. Part names and relationship ids come from counters as things are added. EmitEntries then
 * derives the content types, hands the entries to a sink in a fixed order and clears the parts.
 * TakeEntries and WriteTo differ only in the sink: one joins each part's pieces into a string, the
 * other passes them to the zip as they come.
 */
#include "xlsx/package_builder.h"

#include <utility>

#include "xlsx/content_types_part.h"
#include "xlsx/package_error.h"

namespace kit::xlsx {

namespace {

// The folder keeps its trailing slash: "xl/worksheets/sheet1.xml" gives "xl/worksheets/"; a name
// with no slash gives an empty folder.
std::string_view FolderOf(std::string_view part) {
    const size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
}

// The extension of a part name in lower case, without the dot; empty when it has none.
std::string ExtensionOf(std::string_view part) {
    const size_t dot = part.rfind('.');
    // A dot inside a folder name, as in "a.b/c", is not an extension.
    if (dot == std::string_view::npos || dot < FolderOf(part).size()) return {};
    std::string extension(part.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

}  // namespace

std::string RelativeTarget(std::string_view sourcePart, std::string_view targetPart) {
    std::string_view from = FolderOf(sourcePart);
    // Drop the folders both share, then climb out of what is left of the source's folder.
    size_t common = 0;
    // common moves only at a slash, so only whole folder names count. From "xl/worksheets/" to
    // "xl/drawings/drawing1.xml" the shared part is "xl/", which leaves one folder to climb and
    // gives "../drawings/drawing1.xml".
    for (size_t i = 0; i < from.size() && i < targetPart.size() && from[i] == targetPart[i]; ++i) {
        if (from[i] == '/') common = i + 1;
    }
    std::string target;
    for (size_t i = common; i < from.size(); ++i) {
        if (from[i] == '/') target += "../";
    }
    target += targetPart.substr(common);
    return target;
}

std::string PartRelationships::NextId() const {
    // Relationships are only ever appended, so the count gives rId1, rId2, … with no repeats
    // within one source part.
    return "rId" + std::to_string(rels_.size() + 1);
}

std::string PartRelationships::Add(std::string_view type, std::string_view targetPart) {
    std::string id = NextId();
    rels_.push_back({id, std::string(type), RelativeTarget(sourcePart_, targetPart), false});
    return id;
}

std::string PartRelationships::AddExternal(std::string_view type, std::string_view target) {
    std::string id = NextId();
    rels_.push_back({id, std::string(type), std::string(target), true});
    return id;
}

PackageBuilder::PackageBuilder() {
    AddDefaultType("rels", ctype::kRelationships);
    AddDefaultType("xml", ctype::kXml);
}

std::string PackageBuilder::NewPartName(std::string_view stem, std::string_view extension) {
    auto count = partCounts_.find(stem);
    if (count == partCounts_.end()) count = partCounts_.emplace(std::string(stem), 0).first;
    // The counter is kept per stem alone, so two extensions under one stem share one run of
    // numbers.
    return std::string(stem) + std::to_string(++count->second) + std::string(extension);
}

void PackageBuilder::AddDefaultType(std::string_view extension, std::string_view contentType) {
    defaultTypes_.insert_or_assign(std::string(extension), std::string(contentType));
}

void PackageBuilder::AddPart(std::string name, std::string_view contentType, std::string data) {
    // Names are checked across both kinds of part; a repeat throws and adds nothing.
    if (!partNames_.insert(name).second)
        throw PackageError("cannot create the package: part " + name + " is there twice");
    parts_.push_back({std::move(name), std::string(contentType), std::move(data), nullptr});
}

void PackageBuilder::AddStreamedPart(std::string name, std::string_view contentType, PartWriter writer) {
    if (!partNames_.insert(name).second)
        throw PackageError("cannot create the package: part " + name + " is there twice");
    parts_.push_back({std::move(name), std::string(contentType), std::string(), std::move(writer)});
}

PartRelationships& PackageBuilder::RelationshipsOf(std::string_view sourcePart) {
    auto found = relationships_.find(sourcePart);
    if (found == relationships_.end()) {
        found =
            relationships_.emplace(std::string(sourcePart), PartRelationships(std::string(sourcePart))).first;
    }
    return found->second;
}

void PackageBuilder::EmitEntries(const EntrySink& sink) {
    ContentTypes types;
    for (const auto& [extension, type] : defaultTypes_) types.defaults[extension] = type;
    for (const Part& part : parts_) {
        // A part gets an override, named with a leading slash, when its extension has no default
        // or a default of another type. A ".xml" part gets one unless its type is the xml default.
        const auto byDefault = defaultTypes_.find(ExtensionOf(part.name));
        if (byDefault == defaultTypes_.end() || byDefault->second != part.contentType)
            types.overrides.emplace_back("/" + part.name, part.contentType);
    }

    // A part made beforehand is released as soon as it is written.
    auto emitWhole = [&](std::string name, std::string data) {
        sink(std::move(name), [&data](const PartPieces& out) {
            out(data);
            // Swapping with an empty string frees the buffer right after its one write rather than
            // when the builder is cleared.
            std::string().swap(data);
        });
    };
    emitWhole("[Content_Types].xml", WriteContentTypes(types));
    auto emitRelationships = [&](const std::string& source) {
        const auto rels = relationships_.find(source);
        if (rels != relationships_.end() && !rels->second.all().empty())
            emitWhole(RelsPartName(source), WriteRelationships(rels->second.all()));
    };
    // Relationship parts are looked up only now, so relationships added after their source part
    // still go out. Only the package's own and those of added parts are written.
    emitRelationships("");
    for (Part& part : parts_) {
        if (part.writer) {
            sink(part.name, part.writer);
            // Dropping the writer releases whatever it captured as soon as its part is out.
            part.writer = nullptr;
        } else {
            emitWhole(part.name, std::move(part.data));
        }
        emitRelationships(part.name);
    }
    // Default types and part counters are kept; parts, names and relationships start afresh.
    parts_.clear();
    partNames_.clear();
    relationships_.clear();
}

std::vector<ZipEntry> PackageBuilder::TakeEntries() {
    std::vector<ZipEntry> entries;
    // At most: content types, package relationships, and each part with its relationships part.
    entries.reserve(2 + 2 * parts_.size());
    EmitEntries([&](std::string name, const PartWriter& writer) {
        std::string data;
        writer([&data](std::string_view piece) { data += piece; });
        entries.push_back({std::move(name), std::move(data)});
    });
    return entries;
}

void PackageBuilder::WriteTo(ZipWriter& zip) {
    EmitEntries([&](std::string name, const PartWriter& writer) {
        zip.BeginEntry(name);
        writer([&zip](std::string_view piece) { zip.Write(piece); });
        zip.EndEntry();
    });
}

}  // namespace kit::xlsx
