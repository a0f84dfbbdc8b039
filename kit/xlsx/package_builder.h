// Assembles the parts of an XLSX package: each part with its content type, the relationships between
// parts, and the numbering of both, so that a part writer names the parts it adds and refers to them
// without counting anything by hand.
//
//   const std::string comments = package.NewPartName("xl/comments", ".xml");
//   const std::string id = package.RelationshipsOf(sheetPart).Add(rel::kComments, comments);
//   package.AddPart(comments, ctype::kComments, WriteComments(cells));
//
// The same calls in the same order give the same package: part numbers count from 1 per name stem and
// relationship ids from rId1 per source part, in the order they are asked for.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/part_pieces.h"
#include "xlsx/relationships_part.h"
#include "xlsx/zip_archive.h"
#include "xlsx/zip_writer.h"

namespace kit::xlsx {

// The relationships of one source part, numbered in the order they are added.
class PartRelationships {
  public:
    explicit PartRelationships(std::string sourcePart) : sourcePart_(std::move(sourcePart)) {}

    // A relationship to another part of the package (its name without leading slash); gives its id.
    std::string Add(std::string_view type, std::string_view targetPart);
    // A relationship to something outside the package (a URL, written as given); gives its id.
    std::string AddExternal(std::string_view type, std::string_view target);

    const std::vector<Relationship>& all() const { return rels_; }

  private:
    std::string NextId() const;

    std::string sourcePart_;
    std::vector<Relationship> rels_;
};

class PackageBuilder {
  public:
    PackageBuilder();

    // The next name of a numbered kind of part: stem "xl/worksheets/sheet" and extension ".xml" give
    // "xl/worksheets/sheet1.xml", then "xl/worksheets/sheet2.xml".
    std::string NewPartName(std::string_view stem, std::string_view extension);

    // Declares the content type of every part with the extension (lower case, no dot) that has no type
    // of its own.
    void AddDefaultType(std::string_view extension, std::string_view contentType);
    // Adds a part. Its content type is declared for the part alone unless the extension's default is
    // the same type.
    void AddPart(std::string name, std::string_view contentType, std::string data);
    // Writes a part's bytes to the pieces' receiver, in order; called once, when the package is written.
    using PartWriter = std::function<void(const PartPieces& out)>;
    // Adds a part whose bytes are made only when the package is written, in the part's turn, and go
    // to the package piece by piece. Parts are made in the order added, so a writer may rely on those
    // before it having been made.
    void AddStreamedPart(std::string name, std::string_view contentType, PartWriter writer);

    // The relationships of a part ("" for the package's own), made on first use. A part's relationships
    // part follows the part in the package.
    PartRelationships& RelationshipsOf(std::string_view sourcePart);

    // The package's entries: [Content_Types].xml, the package relationships, then every part in the
    // order added, each followed by its relationships part when it has relationships.
    std::vector<ZipEntry> TakeEntries();
    // Writes the same entries in the same order to `zip`, each part's data released once written, so
    // the package is never held twice, and a streamed part's pieces compressed as they come. The
    // builder is empty afterwards; Finish() is the caller's.
    void WriteTo(ZipWriter& zip);

  private:
    // Receives an entry: its name, and the writer of its bytes.
    using EntrySink = std::function<void(std::string name, const PartWriter& writer)>;
    // Hands every entry, in package order, to `sink` and empties the builder.
    void EmitEntries(const EntrySink& sink);

    struct Part {
        std::string name;
        std::string contentType;
        std::string data;
        PartWriter writer;  // set for a streamed part, which has no data
    };

    std::vector<Part> parts_;
    std::set<std::string, std::less<>> partNames_;
    std::map<std::string, std::string, std::less<>> defaultTypes_;  // extension -> type
    std::map<std::string, PartRelationships, std::less<>> relationships_;
    std::map<std::string, uint32_t, std::less<>> partCounts_;  // name stem -> names given
};

// The target by which `sourcePart` refers to `targetPart` (both part names without leading slash):
// the path from the source's folder, climbing with ".." where the target is outside it.
std::string RelativeTarget(std::string_view sourcePart, std::string_view targetPart);

}  // namespace kit::xlsx
