// A plain-text picture of a subtree, one node per line with its depth, kind, name,
// attributes and text. Two trees with the same picture hold the same content; the fuzzer and
// the tests compare trees by it.
#pragma once

#include <string>

class Node;

std::u16string zynDumpTree(const Node* root);
