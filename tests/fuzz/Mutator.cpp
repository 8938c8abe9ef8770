#include "Mutator.h"

#include <array>
#include <cstring>

namespace badinput {

namespace {

/// Bytes and texts that readers often get wrong: limits, signs, empty and odd numbers.
constexpr std::array<unsigned char, 8> kEdgeBytes{0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0x20, 0x3C};
constexpr std::array<const char*, 16> kEdgeNumbers{
    "0",    "-1",  "1",  "-2147483648", "4294967295", "99999999999999999999", "1e39", "-1e39", "nan", "inf",
    "0x10", "010", "08", "1.5",         "",           "1 2 3 4 5 6 7 8 9"};
/// The largest piece that a repeat copies, so that files stay small.
constexpr std::size_t kMaxRepeat = 4096;
constexpr int kMaxDamages = 4;

/// A range [begin, end) inside the text, chosen by the dice; empty for an empty text.
std::pair<std::size_t, std::size_t> someRange(const std::string& text, Dice& dice) {
    const std::size_t begin = dice.below(text.size() + 1);
    const std::size_t length = dice.below(std::min(text.size() - begin, kMaxRepeat) + 1);
    return {begin, begin + length};
}

void flipBit(std::string& bytes, Dice& dice) {
    if (!bytes.empty())
        bytes[dice.below(bytes.size())] ^= static_cast<char>(1u << dice.below(8));
}

void setByte(std::string& bytes, Dice& dice) {
    if (bytes.empty())
        return;
    const unsigned char value =
        dice.chance(50) ? kEdgeBytes[dice.below(kEdgeBytes.size())] : static_cast<unsigned char>(dice.below(256));
    bytes[dice.below(bytes.size())] = static_cast<char>(value);
}

/// Writes a 32-bit edge value over four bytes: counts and lengths of binary files.
void setWord(std::string& bytes, Dice& dice) {
    constexpr std::array<std::uint32_t, 6> kWords{0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFu, 0x10000u};
    if (bytes.size() < sizeof(std::uint32_t))
        return;
    const std::uint32_t word = kWords[dice.below(kWords.size())];
    std::memcpy(&bytes[dice.below(bytes.size() - sizeof(word) + 1)], &word, sizeof(word));
}

void truncate(std::string& bytes, Dice& dice) {
    bytes.resize(dice.below(bytes.size() + 1));
}

void cutRange(std::string& bytes, Dice& dice) {
    const auto [begin, end] = someRange(bytes, dice);
    bytes.erase(begin, end - begin);
}

void repeatRange(std::string& bytes, Dice& dice) {
    const auto [begin, end] = someRange(bytes, dice);
    const std::string piece = bytes.substr(begin, end - begin);
    const int times = 1 + static_cast<int>(dice.below(3));
    for (int i = 0; i < times; ++i)
        bytes.insert(end, piece);
}

/// The span of a run of digits (with its sign) around a position; empty when there is none after it.
bool findNumber(const std::string& text, std::size_t from, std::size_t& begin, std::size_t& end) {
    begin = text.find_first_of("0123456789", from);
    if (begin == std::string::npos)
        return false;
    if (begin > 0 && text[begin - 1] == '-')
        --begin;
    end = text.find_first_not_of("0123456789.", begin + 1);
    if (end == std::string::npos)
        end = text.size();
    return true;
}

void changeNumber(std::string& text, Dice& dice) {
    std::size_t begin = 0, end = 0;
    if (!findNumber(text, dice.below(text.size() + 1), begin, end) && !findNumber(text, 0, begin, end))
        return;
    text.replace(begin, end - begin, kEdgeNumbers[dice.below(kEdgeNumbers.size())]);
}

/// Replaces the value of an attribute (the text between the quotes after an '=').
void changeAttribute(std::string& text, Dice& dice) {
    std::size_t equals = text.find("=\"", dice.below(text.size() + 1));
    if (equals == std::string::npos)
        equals = text.find("=\"");
    if (equals == std::string::npos)
        return;
    const std::size_t begin = equals + 2;
    const std::size_t end = text.find('"', begin);
    if (end == std::string::npos)
        return;
    std::string value;
    switch (dice.below(4)) {
    case 0:
        value = kEdgeNumbers[dice.below(kEdgeNumbers.size())];
        break;
    case 1:
        value = std::string(1 + dice.below(600), static_cast<char>('a' + dice.below(26)));
        break;
    case 2:
        value = "\xB2\xE2\xCA\xD4 ../../x.mdl";
        break; // GBK text and a path that climbs
    default:
        value = text.substr(begin, end - begin) + "," + text.substr(begin, end - begin);
        break;
    }
    text.replace(begin, end - begin, value);
}

/// Cuts or repeats one element, from its '<' to the next '>'.
void changeElement(std::string& text, Dice& dice) {
    const std::size_t open = text.find('<', dice.below(text.size() + 1));
    if (open == std::string::npos)
        return;
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos)
        return;
    const std::string element = text.substr(open, close + 1 - open);
    if (dice.chance(50))
        text.erase(open, element.size());
    else
        text.insert(open, element + element);
}

} // namespace

std::uint64_t Dice::next() {
    // SplitMix64.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string mutate(const std::string& original, Form form, Dice& dice) {
    using Damage = void (*)(std::string&, Dice&);
    constexpr std::array<Damage, 6> kByteDamages{flipBit, setByte, setWord, truncate, cutRange, repeatRange};
    constexpr std::array<Damage, 3> kTextDamages{changeNumber, changeAttribute, changeElement};
    std::string bytes = original;
    const int damages = 1 + static_cast<int>(dice.below(kMaxDamages));
    for (int i = 0; i < damages; ++i) {
        if (form == Form::Text && dice.chance(60))
            kTextDamages[dice.below(kTextDamages.size())](bytes, dice);
        else
            kByteDamages[dice.below(kByteDamages.size())](bytes, dice);
    }
    return bytes;
}

std::uint64_t caseSeed(std::uint64_t runSeed, const std::string& fileName, int caseNumber) {
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (const char c : fileName)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash ^ (runSeed * 0x100000001B3ull) ^ static_cast<std::uint64_t>(caseNumber);
}

} // namespace badinput
