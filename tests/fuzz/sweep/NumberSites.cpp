/*
 * Finds and rewrites numbers by scanning XML as plain text, without building a tree, so everything
 * outside the replaced numbers stays byte for byte the same. One scan gives the offsets of
 * attribute values; listing keeps those that read as numbers and merges them by element and
 * attribute name. Replacing scans the given text again and matches by those two names, so a site
 * holds no offsets that could go stale. No state is kept between calls.
 */
#include "NumberSites.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

namespace badinput {

namespace {

/// An attribute value's place in the text.
struct Occurrence {
    std::string element;
    std::string attribute;
    // Offset of the first character inside the quotes; the quotes are outside the range, so a
    // replacement keeps whichever kind the text used.
    std::size_t begin = 0;
    std::size_t length = 0;
};

bool isNameCharacter(char c) {
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // isalnum does not accept.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '-' || c == '.';
}

bool isSeparator(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == ',';
}

std::size_t skipSpace(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

/// Reads the attributes of the tag whose name ends before `at`; returns where the tag ends.
std::size_t readAttributes(const std::string& text, std::size_t at, const std::string& element,
                           std::vector<Occurrence>& found) {
    // Each turn consumes one name="value" pair. Anything else ends the tag, and the caller resumes
    // its search for '<' from there.
    while (true) {
        at = skipSpace(text, at);
        if (at >= text.size() || text[at] == '>' || text[at] == '/')
            return at;
        const std::size_t nameBegin = at;
        while (at < text.size() && isNameCharacter(text[at]))
            ++at;
        if (at == nameBegin)
            return at;
        const std::string name = text.substr(nameBegin, at - nameBegin);
        at = skipSpace(text, at);
        if (at >= text.size() || text[at] != '=')
            return at;
        at = skipSpace(text, at + 1);
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return at;
        // Only the same kind of quote closes the value, so a '>' or the other quote inside it is
        // plain text.
        const std::size_t close = text.find(text[at], at + 1);
        // An unclosed quote returns the end of the text, which also ends the caller's search.
        if (close == std::string::npos)
            return text.size();
        found.push_back({element, name, at + 1, close - at - 1});
        at = close + 1;
    }
}

/// Every attribute value of every start tag, in text order; comments, declarations and processing instructions
/// are passed over.
std::vector<Occurrence> occurrences(const std::string& text) {
    std::vector<Occurrence> found;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", at);
            at = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        // Stepping past '<' guarantees progress; the next test then drops "</", "<?" and "<!", as
        // none is followed by a letter or underscore.
        ++at;
        if (at >= text.size() || !(std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            continue;
        const std::size_t nameBegin = at;
        while (at < text.size() && isNameCharacter(text[at]))
            ++at;
        at = readAttributes(text, at, text.substr(nameBegin, at - nameBegin), found);
    }
    return found;
}

/// Calls `each` with the place and length of each number of a value.
void eachNumber(const std::string& value, const std::function<void(std::size_t, std::size_t)>& each) {
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && isSeparator(value[at]))
            ++at;
        const std::size_t begin = at;
        while (at < value.size() && !isSeparator(value[at]))
            ++at;
        // Trailing separators leave an empty run here, which is not reported.
        if (at > begin)
            each(begin, at - begin);
    }
}

bool readsAsNumber(const std::string& token) {
    // Names like "inf" or "nan" that the C library reads are words here, not numbers.
    const char first = token.empty() ? '\0' : token.front();
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' || first == '.'))
        return false;
    char* end = nullptr;
    std::strtod(token.c_str(), &end);
    // The whole token must be consumed: "12px" stops at 'p', and a lone "-" converts nothing, so
    // both fail.
    return end == token.c_str() + token.size();
}

// Separators are copied as they stand. With component 1 and "3e38", "1 2.5 -3" becomes "1 3e38
// -3"; components count from 0.
std::string replacedNumbers(const std::string& value, int component, const std::string& replacement) {
    std::string result;
    std::size_t copied = 0;
    int index = 0;
    eachNumber(value, [&](std::size_t begin, std::size_t length) {
        result += value.substr(copied, begin - copied);
        result += component == kEveryComponent || component == index ? replacement : value.substr(begin, length);
        copied = begin + length;
        ++index;
    });
    return result + value.substr(copied);
}

} // namespace

bool readsAsNumbers(const std::string& value, int* count) {
    int numbers = 0;
    bool all = true;
    eachNumber(value, [&](std::size_t begin, std::size_t length) {
        // Counting goes on after a word fails, so the count covers every token even when the
        // result is false.
        all = all && readsAsNumber(value.substr(begin, length));
        ++numbers;
    });
    if (count)
        *count = numbers;
    // An empty or separator-only value leaves `all` true, so the count must decide.
    return all && numbers > 0;
}

std::vector<NumberSite> numberSites(const std::string& xml) {
    std::vector<NumberSite> sites;
    for (const Occurrence& occurrence : occurrences(xml)) {
        int count = 0;
        if (!readsAsNumbers(xml.substr(occurrence.begin, occurrence.length), &count))
            continue;
        const bool known = std::any_of(sites.begin(), sites.end(), [&](const NumberSite& site) {
            return site.element == occurrence.element && site.attribute == occurrence.attribute;
        });
        if (!known)
            sites.push_back({occurrence.element, occurrence.attribute, count});
    }
    return sites;
}

std::string withNumber(const std::string& xml, const NumberSite& site, int component, const std::string& value) {
    std::vector<Occurrence> found = occurrences(xml);
    std::string result = xml;
    // From the end, so that the places before stay where they were.
    for (auto each = found.rbegin(); each != found.rend(); ++each) {
        if (each->element != site.element || each->attribute != site.attribute)
            continue;
        // Offsets belong to the unchanged input, so the old value is read from there and not from
        // the result.
        const std::string old = xml.substr(each->begin, each->length);
        int count = 0;
        // kEveryComponent is -1 and so never reaches the count; component 2 of a one-number value
        // does and is skipped.
        if (!readsAsNumbers(old, &count) || component >= count)
            continue;
        result.replace(each->begin, each->length, replacedNumbers(old, component, value));
    }
    return result;
}

} // namespace badinput
