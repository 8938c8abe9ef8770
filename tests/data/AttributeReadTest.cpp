/*
 * Pins down how attribute text turns into numbers, flags, words, vectors and rotations, and how
 * written numbers read back. Most tests parse a one-element document and read its attribute A into
 * a variable preset to a known value, so one comparison shows both the result and that a failed
 * read leaves its target alone. The convert calls differ: text that is present but unreadable
 * stores zero. The last tests cover walks over sibling elements and the rewriting of resource
 * names.
 */
#include "data/ResourceLookup.h"
#include "data/XmlDocument.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>

using OrvelEngine::String;
using OrvelEngine::data::XmlDocument;
using OrvelEngine::data::XmlElement;

namespace {

// Preset for integer targets. No case text parses to it, so finding it after a read means that
// nothing was stored.
constexpr int kUntouched = -555;

/// One element with one attribute of the given text.
struct OneAttribute {
    // The text is pasted between double quotes without escaping, so it must not hold a double
    // quote, an ampersand or a less-than sign.
    explicit OneAttribute(const std::string& value) {
        EXPECT_TRUE(document.parse("<Root A=\"" + value + "\"/>", "test.xml"));
        element = document.root("Root");
    }
    // Held next to the element taken from it, so that both live equally long.
    XmlDocument document;
    XmlElement element;
};

TEST(AttributeRead, IntegersAreLeadingDecimal) {
    // A leading zero does not mean octal, so "010" is 10 and not 8. "0x10" stops at the x and
    // gives 0. "99999999999" does not fit an int and fails instead of wrapping or being clamped.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"010", 10},      {"0x10", 0},         {"12abc", 12},    {" -7", -7},
                 {"+3", 3},        {"abc", kUntouched}, {"", kUntouched}, {"99999999999", kUntouched},
                 {"-", kUntouched}};
    for (const auto& c : cases) {
        OneAttribute file(c.text);
        int value = kUntouched;
        // The expected value doubles as the expected success: the sentinel stands for a read that
        // returns false.
        EXPECT_EQ(file.element.read("A", value), c.expected != kUntouched) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// A "-1" comes back as 0xFFFFFFFF, the same 32 bits. "4294967296" is one past the largest unsigned
// value, so it fails and the preset 7 stays.
TEST(AttributeRead, UnsignedTakesSignedBitsBack) {
    const struct {
        const char* text;
        unsigned expected;
    } cases[] = {{"-1", 0xFFFFFFFFu}, {"4294967295", 0xFFFFFFFFu}, {"42", 42u}, {"4294967296", 7u}, {"x", 7u}};
    for (const auto& c : cases) {
        OneAttribute file(c.text);
        unsigned value = 7u;
        file.element.read("A", value);
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(AttributeRead, RealsMustBeFinite) {
    // "-2.25e1x" is -2.25 times 10, with the trailing x ignored. "1e999" overflows even a double,
    // while "1e39" is too large for a float alone.
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"1.5", 1.5f},       {"-2.25e1x", -22.5f}, {".5", 0.5f},   {"nan", 9.0f}, {"inf", 9.0f},
                 {"-infinity", 9.0f}, {"1e999", 9.0f},      {"1e39", 9.0f}, {"abc", 9.0f}};
    for (const auto& c : cases) {
        OneAttribute file(c.text);
        float value = 9.0f;
        file.element.read("A", value);
        EXPECT_FLOAT_EQ(value, c.expected) << c.text;
        double wide = 9.0;
        file.element.read("A", wide);
        if (std::string(c.text) != "1e39") { // fits a double, not a float
            // The expected floats 1.5, -22.5, 0.5 and 9 are exact in binary, so they serve for the
            // double as well.
            EXPECT_DOUBLE_EQ(wide, c.expected) << c.text;
        }
    }
}

// The plain bool read takes 0 and 1 alone. readBoolWord also takes true, false and yes, whatever
// their case, and both refuse "2".
TEST(AttributeRead, FlagsAndWords) {
    const struct {
        const char* text;
        int flag;     // read(bool): 0, 1 or kUntouched
        int boolWord; // readBoolWord
    } cases[] = {{"1", 1, 1},
                 {"0", 0, 0},
                 {"2", kUntouched, kUntouched},
                 {"true", kUntouched, 1},
                 {"FALSE", kUntouched, 0},
                 {"Yes", kUntouched, 1},
                 {"maybe", kUntouched, kUntouched}};
    for (const auto& c : cases) {
        OneAttribute file(c.text);
        bool flag = true;
        const bool flagRead = file.element.read("A", flag);
        EXPECT_EQ(flagRead, c.flag != kUntouched) << c.text;
        // The value is compared after a successful read only; what a failed one leaves in the flag
        // is not fixed here.
        if (flagRead) {
            EXPECT_EQ(flag, c.flag == 1) << c.text;
        }
        bool word = true;
        const bool wordRead = file.element.readBoolWord("A", word);
        EXPECT_EQ(wordRead, c.boolWord != kUntouched) << c.text;
        if (wordRead) {
            EXPECT_EQ(word, c.boolWord == 1) << c.text;
        }
    }
}

// read keeps the blanks around and between the words, while readWord skips leading blanks and
// stops at the next one. Text of blanks alone holds no word, so readWord fails and leaves its
// target.
TEST(AttributeRead, TextWholeOrFirstWord) {
    OneAttribute twoWords("  fire ball ");
    String whole, word;
    EXPECT_TRUE(twoWords.element.read("A", whole));
    EXPECT_TRUE(twoWords.element.readWord("A", word));
    EXPECT_EQ(whole, "  fire ball ");
    EXPECT_EQ(word, "fire");

    OneAttribute blank("   ");
    word = "kept";
    EXPECT_FALSE(blank.element.readWord("A", word));
    EXPECT_EQ(word, "kept");
}

// The result of convert tells whether the attribute is there, not whether it could be parsed:
// "junk" returns true and zeroes the target, a missing attribute returns false and leaves it.
TEST(AttributeRead, AbsentLeavesTargetsAndConvertZeroesUnreadable) {
    OneAttribute file("junk");
    int absent = kUntouched;
    Ogre::Vector3 vector(1, 2, 3);
    EXPECT_FALSE(file.element.read("Missing", absent));
    EXPECT_FALSE(file.element.convert("Missing", vector));
    EXPECT_EQ(absent, kUntouched);
    EXPECT_EQ(vector, Ogre::Vector3(1, 2, 3));

    int number = kUntouched;
    bool flag = true;
    EXPECT_TRUE(file.element.convert("A", number));
    EXPECT_TRUE(file.element.convert("A", vector));
    EXPECT_TRUE(file.element.convert("A", flag));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(vector, Ogre::Vector3::ZERO);
    EXPECT_FALSE(flag);
}

TEST(AttributeRead, VectorsNeedExactlyTheirNumbers) {
    OneAttribute three("0.6 1.8 0.8");
    Ogre::Vector3 vector;
    ASSERT_TRUE(three.element.read("A", vector));
    EXPECT_TRUE(vector.positionEquals(Ogre::Vector3(0.6f, 1.8f, 0.8f)));
    Ogre::ColourValue colour;
    ASSERT_TRUE(three.element.read("A", colour));
    // With three numbers given, the alpha ends up as 1, which is opaque.
    EXPECT_FLOAT_EQ(colour.a, 1.0f);

    // Too few numbers, too many, or one that is not finite fail as a whole: the readable leading 1
    // is not stored either.
    for (const char* wrong : {"1 2", "1 2 3 4", "1 nan 3"}) {
        OneAttribute file(wrong);
        Ogre::Vector3 kept(7, 7, 7);
        EXPECT_FALSE(file.element.read("A", kept)) << wrong;
        EXPECT_EQ(kept, Ogre::Vector3(7, 7, 7)) << wrong;
    }
}

TEST(AttributeRead, CheckedReadsKeepValuesOutsideTheirMeaning) {
    using OrvelEngine::data::Meaning;
    // Both the preset and the mark of a refused case, so no accepted case may expect 9.
    constexpr float kKept = 9.0f;
    // The bounds 0 and 180 are themselves outside a field of view. A scale may be negative, but
    // not 0 or as tiny as 1e-30. Duration admits 0, PositiveDuration does not.
    const struct {
        const char* text;
        Meaning meaning;
        float expected;
    } cases[] = {
        {"60", Meaning::FieldOfView, 60.0f},    {"250", Meaning::FieldOfView, kKept},
        {"180", Meaning::FieldOfView, kKept},   {"0", Meaning::FieldOfView, kKept},
        {"-3e38", Meaning::Scale, kKept},       {"3e38", Meaning::Scale, kKept},
        {"1e-30", Meaning::Scale, kKept},       {"-2", Meaning::Scale, -2.0f},
        {"0", Meaning::Scale, kKept},           {"1e7", Meaning::Position, kKept},
        {"-500.5", Meaning::Position, -500.5f}, {"-1", Meaning::Length, kKept},
        {"0", Meaning::Duration, 0.0f},         {"0", Meaning::PositiveDuration, kKept},
        {"-1", Meaning::Duration, kKept},       {"1e9", Meaning::Duration, kKept},
        {"3e38", Meaning::Speed, kKept},        {"0", Meaning::Speed, kKept},
        {"3e38", Meaning::Rate, kKept},         {"-1", Meaning::Rate, kKept},
        {"720", Meaning::Angle, 720.0f},        {"1e6", Meaning::Angle, kKept},
    };
    for (const auto& c : cases) {
        OneAttribute file(c.text);
        float value = kKept;
        EXPECT_EQ(file.element.read("A", value, c.meaning), c.expected != kKept) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        float converted = kKept;
        file.element.convert("A", converted, c.meaning);
        // Where read keeps the old value, convert stores 0, even if 0 is itself outside the
        // meaning: "250" as a field of view converts to 0.
        EXPECT_EQ(converted, c.expected == kKept ? 0.0f : c.expected) << c.text;
    }

    // 3e38 is still a finite float, so it is the Position meaning that refuses it, and with it the
    // whole vector.
    OneAttribute wide("1 3e38 1");
    Ogre::Vector3 kept(7, 7, 7);
    EXPECT_FALSE(wide.element.read("A", kept, Meaning::Position));
    EXPECT_EQ(kept, Ogre::Vector3(7, 7, 7));
}

TEST(AttributeRead, RotationsNeedALength) {
    for (const char* wrong : {"0 0 0 0", "1e-30 1e-30 1e-30 1e-30", "1 2 3"}) {
        OneAttribute file(wrong);
        // Neither zero nor the identity, so a failed read that reset its target would show.
        Ogre::Quaternion kept(0.0f, 1.0f, 0.0f, 0.0f);
        EXPECT_FALSE(file.element.readRotation("A", kept)) << wrong;
        EXPECT_EQ(kept, Ogre::Quaternion(0.0f, 1.0f, 0.0f, 0.0f)) << wrong;
    }
    // The first number is w. A length of 2 is divided out, which leaves 1 0 0 0, the identity; the
    // texts above have no usable length to divide by.
    OneAttribute doubled("2 0 0 0");
    Ogre::Quaternion rotation;
    ASSERT_TRUE(doubled.element.readRotation("A", rotation));
    EXPECT_EQ(rotation, Ogre::Quaternion::IDENTITY);
}

/// Decimal commas in the C++ global locale; the C locale too when the system has a German one.
class CommaLocale : public ::testing::Test {
protected:
    // The "\3" groups digits by three, so a stream that obeyed this locale would print 1234.5 as
    // 1.234,5.
    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    void SetUp() override {
        // The new locale owns the facet, so nothing deletes it here. A locale built from a facet
        // has no name, and making it global leaves the C locale as it was, hence the setlocale
        // calls that follow.
        m_previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        // Systems spell the name differently. If none is installed the C locale stays as it is,
        // and the test still covers the C++ one.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"})
            if (std::setlocale(LC_ALL, name))
                break;
    }
    // Restoring a named C++ locale also sets the C locale, so the reset to "C" comes last.
    void TearDown() override {
        std::locale::global(m_previous);
        std::setlocale(LC_ALL, "C");
    }

private:
    std::locale m_previous;
};

TEST_F(CommaLocale, ReadingAndWritingIgnoreTheLocale) {
    OneAttribute file("1234.5");
    double value = 0;
    ASSERT_TRUE(file.element.read("A", value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    int whole = 0;
    // The integer read stops at the point, so 1234.5 gives 1234.
    ASSERT_TRUE(file.element.read("A", whole));
    EXPECT_EQ(whole, 1234);

    XmlDocument out;
    out.createRoot("Root").writeFixed("F", 1234.5).writeGeneral("G", 1.5).write("V", Ogre::Vector3(0.5f, 1, 2));
    const std::string text = out.text();
    EXPECT_NE(text.find("F=\"1234.500000\""), std::string::npos) << text;
    EXPECT_NE(text.find("G=\"1.5\""), std::string::npos) << text;
    EXPECT_NE(text.find("V=\"0.5 1 2\""), std::string::npos) << text;
}

TEST(AttributeWrite, AnyFiniteRealReadsBack) {
    // In fixed notation 1e60 takes 61 digits before the point and -1.7e308 takes 309, so the
    // writer needs room for far more than everyday numbers.
    for (const double value : {1234.5, -0.25, 1e60, -1.7e308}) {
        SCOPED_TRACE(value);
        XmlDocument out;
        out.createRoot("Root").writeFixed("F", value).writeGeneral("G", value);
        XmlDocument in;
        ASSERT_TRUE(in.parse(out.text(), "written.xml"));
        double fixed = 0, general = 0;
        ASSERT_TRUE(in.root("Root").read("F", fixed));
        ASSERT_TRUE(in.root("Root").read("G", general));
        EXPECT_DOUBLE_EQ(fixed, value);
        // The general form is rounded, so it is compared relative to the value: within about 0.012
        // for 1234.5.
        EXPECT_NEAR(general, value, std::abs(value) * 1e-5);
    }
}

// childrenFrom starts at the first Item and then takes each later sibling whatever its name, so it
// passes over Skip but includes Other. childrenNamed filters by name all the way.
TEST(ElementWalk, FirstOfNameThenEverySibling) {
    XmlDocument document;
    ASSERT_TRUE(document.parse("<Root><Skip/><Item N='1'/><Other N='2'/><Item N='3'/></Root>", "walk.xml"));
    const XmlElement root = document.root("Root");
    std::string from, named;
    for (const XmlElement element : root.childrenFrom("Item"))
        from += element.attribute("N");
    for (const XmlElement element : root.childrenNamed("Item"))
        named += element.attribute("N");
    EXPECT_EQ(from, "123");
    EXPECT_EQ(named, "13");
    EXPECT_TRUE(root.childrenFrom("Absent").empty());
}

// Each function has its own set of endings: ".mesh" changes in a model name but stays in a
// skeleton name.
TEST(ResourceNames, RewritesEveryOccurrenceCaseSensitively) {
    using OrvelEngine::data::toModelName;
    using OrvelEngine::data::toSkeletonName;
    EXPECT_EQ(toModelName("house.grp"), "house.mdl");
    EXPECT_EQ(toModelName("a.grp.grp"), "a.mdl.mdl");
    EXPECT_EQ(toModelName("Body.mesh"), "Body.mdl");
    EXPECT_EQ(toModelName("Body.MESH"), "Body.MESH");
    EXPECT_EQ(toSkeletonName("run.skeleton"), "run.skl");
    EXPECT_EQ(toSkeletonName("run.mesh"), "run.mesh");
    EXPECT_EQ(OrvelEngine::data::withForwardSlashes("a\\b\\c.xml"), "a/b/c.xml");
}

} // namespace
