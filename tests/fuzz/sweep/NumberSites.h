#pragma once
// Where a table holds numbers, found by reading the values: an attribute whose value reads as one or more numbers
// (separated by spaces or commas) is a number site, whatever its name, so that an attribute added to a table is
// swept as soon as a file carries it. A site is an element's attribute; every occurrence of it in the file is
// changed at once.

#include <string>
#include <vector>

namespace badinput {

struct NumberSite {
    std::string element;
    std::string attribute;
    /// The numbers of its first occurrence: 1 for a scalar, 3 for a place, 4 for a rotation.
    int components = 1;
};

/// Changes every number of a site's value.
inline constexpr int kEveryComponent = -1;

/// The number sites of an XML text (a whole document or a run of elements), in the order they first occur.
std::vector<NumberSite> numberSites(const std::string& xml);

/// The text with `value` in place of number `component` (or of every number, for kEveryComponent) of each
/// occurrence of the site. An occurrence with fewer numbers, or whose value does not read as numbers, is left.
std::string withNumber(const std::string& xml, const NumberSite& site, int component, const std::string& value);

/// Whether the text reads as one or more numbers, separated by spaces or commas.
bool readsAsNumbers(const std::string& value, int* count = nullptr);

} // namespace badinput
