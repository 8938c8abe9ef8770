#pragma once
// Seeded damage to a file's bytes: the same seed always gives the same damage.

#include <cstdint>
#include <string>

namespace badinput {

/// How a file is damaged: any file takes byte damage; a text file also has its numbers and attribute values
/// changed and its elements cut or repeated.
enum class Form { Binary, Text };

/// A small generator of its own, so that a seed gives the same cases with every standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next();
    /// A number in [0, bound); 0 for a bound of 0.
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

private:
    std::uint64_t m_state;
};

/// Gives one to four damages to `original`, chosen by the dice.
std::string mutate(const std::string& original, Form form, Dice& dice);

/// A case's seed from the run's seed, the file's name and the case number.
std::uint64_t caseSeed(std::uint64_t runSeed, const std::string& fileName, int caseNumber);

} // namespace badinput
