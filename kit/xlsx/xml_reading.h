// Helpers for reading the XML of package parts with pugixml.
//
// Other writers use different namespace prefixes (x:row, r:id, ...), so elements and attributes are
// matched by their local name, the part after any prefix.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit::xlsx {

// Parses a part's XML; a parse failure raises PackageError naming the part.
void ParsePart(const std::string& xml, std::string_view partName, pugi::xml_document& doc);

std::string_view LocalName(const char* qualifiedName);
inline std::string_view LocalName(const pugi::xml_node& node) {
    return LocalName(node.name());
}

// The first child element with the local name, or an empty node.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);
// The first child element with the local name after `node` among its siblings, or an empty node.
pugi::xml_node NextSibling(const pugi::xml_node& node, std::string_view localName);
// The attribute with the local name, or an empty attribute.
pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view localName);
// The document element of a parsed part (its first element), or an empty node.
pugi::xml_node RootElement(const pugi::xml_document& doc);

// Iterates the child elements with a given local name: for (auto n : Children(node, "row")) ...
class ChildRange {
  public:
    class iterator {
      public:
        iterator(pugi::xml_node node, std::string_view name) : node_(node), name_(name) {}
        pugi::xml_node operator*() const { return node_; }
        iterator& operator++() {
            node_ = NextSibling(node_, name_);
            return *this;
        }
        bool operator!=(const iterator& other) const { return node_ != other.node_; }

      private:
        pugi::xml_node node_;
        std::string_view name_;
    };
    ChildRange(const pugi::xml_node& parent, std::string_view name)
        : first_(Child(parent, name)), name_(name) {}
    iterator begin() const { return iterator(first_, name_); }
    iterator end() const { return iterator(pugi::xml_node(), name_); }

  private:
    pugi::xml_node first_;
    std::string_view name_;
};
inline ChildRange Children(const pugi::xml_node& parent, std::string_view localName) {
    return ChildRange(parent, localName);
}

// A text from a part as UTF-16, with the "_xHHHH_" escapes of XmlWriter decoded.
std::u16string DecodeText(std::string_view utf8);

// Reads an attribute value as a number; nullopt when it is absent or not a number in range.
std::optional<int64_t> AttrInt(const pugi::xml_node& node, std::string_view localName);
std::optional<double> AttrDouble(const pugi::xml_node& node, std::string_view localName);
// XML schema booleans: "1"/"true" and "0"/"false"; absent or anything else gives the fallback.
bool AttrBool(const pugi::xml_node& node, std::string_view localName, bool fallback);

// A whole number or a decimal number written in a part (leading/trailing spaces allowed).
std::optional<int64_t> ParseInt(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace kit::xlsx
