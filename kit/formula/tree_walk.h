// Visits every node of a syntax tree, parents before children.
#pragma once

#include "formula/syntax_tree.h"

namespace kit::formula {

template <typename Visit>
void ForEachNode(Node& node, Visit&& visit) {
    visit(node);
    for (Node& child : node.children) ForEachNode(child, visit);
}

template <typename Visit>
void ForEachNode(const Node& node, Visit&& visit) {
    visit(node);
    for (const Node& child : node.children) ForEachNode(child, visit);
}

}  // namespace kit::formula
