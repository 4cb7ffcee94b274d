//===- KELAfrPreferencePaths.h - Names of trees, nodes and page files -*- C++ -*-===//
#pragma once

#include "KELListVal.h"
#include "KELString.h"

/// The text rules by which the window names its trees, node paths and page
/// files: position prefixes, page variants, the keys of the new tree format
/// and the identifiers pages are instantiated under. Pure functions of their
/// arguments; whatever depends on a feature switch takes its reading as an
/// argument, since the manager and the controller each read theirs once.
namespace KELAfrPreferencePaths {
/// The root node of the main tree.
constexpr const char *MainTree = "MainPreferences";
/// The root node of the tree of all preferences.
constexpr const char *AllTree = "AllPreferences";
/// The positions a page file can ask for are 1 to PositionSlots - 1.
constexpr int PositionSlots = 200;

/// The position a page file name asks for ("3_X" gives 3, "12_X" gives 12),
/// or -1 without a position prefix (one or two digits, then "_").
int PositionOf(const KELString &name);
/// Removes a position prefix from `name`; any other name is left as it is.
void TrimPositionPrefix(KELString &name);
/// `pages` ordered by position: each page takes the slot it asks for, or the
/// next free one above; the pages without a position, and those that find
/// no free slot, follow in their order.
KELListValKELString SortedByPosition(const KELListValKELString &pages);

/// The key under which the new tree format lists a node's pages:
/// "MainPreferences\\Part Design-2" gives "MainPreferences.PartDesign_2".
KELString NewFormatKey(KELString path);
/// Removes the last "\\"-separated name from `path` (all of it when it has one name).
void RemoveLastName(KELString &path);
/// The node opened when nothing is remembered, below the main tree.
KELString DefaultNodeName(bool newTreeFormat);
/// The name whose global callbacks a remembered page or node loads: for a
/// page file (`namesPage`) the name of its node, else the last name of the node path.
KELString GlobalCallbackName(const KELString &remembered, bool namesPage);

/// `file` without a final ".xml".
KELString WithoutXmlExtension(const KELString &file);
/// The node directory of a page file path: the text before its last "/"
/// (one in first position does not count), or an empty text.
KELString DirectoryOfPageFile(const KELString &pageFile);
/// A page file path without its variant part: "A/Display__Extra.xml" gives "A/Display.xml".
KELString WithoutPageVariant(const KELString &pageFile);

/// The identifier a page is instantiated under: `baseName` followed by
/// "ComID"; with `searchNaming` ("PrefrerenceSearch" on) instead the page's
/// path with "/" and "\\" turned into "_" and ".xml" removed, followed by "ComID".
KELString PageComponentIdentifier(bool searchNaming, const KELString &pagePath, const KELString &baseName);
/// The component class of a page of base name `baseName`: the name followed
/// by "settings", a variant ("Display__Extra") taking the class of the page it varies.
KELString PageComponentClass(const KELString &baseName);
} // namespace KELAfrPreferencePaths
