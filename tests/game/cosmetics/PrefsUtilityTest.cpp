// Collections saved as one Base64 text entry of the persistent store, and read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/store/Prefs.h"
#include "game/cosmetics/Base64.h"
#include "game/cosmetics/PrefsUtility.h"

using namespace zorvell;
using engine::LogLevel;

namespace {

using Dict = std::map<int, bool>;

/// A real store in a fresh directory, installed as the current one.
class PrefsUtilityTest : public ::testing::Test {
protected:
    // PrefsUtility's calls take no store, so they reach this one as the current store. TearDown
    // runs before the members are destroyed, so the current pointer is cleared while the store
    // still exists.
    void SetUp() override { engine::Prefs::SetCurrent(prefs.get()); }
    void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

    /// The bytes the stored text under `key` decodes to.
    std::vector<std::uint8_t> StoredBytes(const std::string& key) {
        auto bytes = Base64::Decode(prefs->GetString(key));
        EXPECT_TRUE(bytes);
        return bytes ? bytes.Value() : std::vector<std::uint8_t>{};
    }

    // The order of these two members matters. `prefs` is initialised from `dir.Path()`, so the
    // directory must exist first, and members are destroyed in reverse, so the store goes before
    // the directory it lives in.
    engine::test::TempDir dir;
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(dir.Path());
};

}  // namespace

TEST_F(PrefsUtilityTest, AKeyNeverSavedGivesTheVeryDefaultObject) {
    auto defaults = std::make_shared<Dict>(Dict{{1, true}, {2, false}});
    auto loaded = PrefsUtility::LoadDict("Skins", defaults);
    ASSERT_TRUE(loaded);
    // Pointers are compared, not contents, because an equal copy would pass a value check. The
    // entry added to `defaults` below then shows through `loaded` as a third element, while HasKey
    // confirms that neither the load nor that change wrote anything.
    EXPECT_EQ(loaded.Value().get(), defaults.get()) << "the same object, not a copy";

    (*defaults)[3] = true;  // a change to the default is not stored until it is saved
    EXPECT_FALSE(prefs->HasKey("Skins"));
    EXPECT_EQ(loaded.Value()->size(), 3u);

    auto list = std::make_shared<const std::vector<int>>(std::vector<int>{4});
    EXPECT_EQ(PrefsUtility::LoadList("Numbers", list).Value().get(), list.get());
}

TEST_F(PrefsUtilityTest, ADictionarySavedLoadsBackAsANewEqualDictionary) {
    // The keys cover a negative number and the largest 32-bit int, so a loss of sign or width in
    // the stored key would show in the comparison.
    const Dict states = {{1, true}, {2, false}, {7, true}, {-3, false}, {2147483647, true}};
    PrefsUtility::SaveDict("Skins", states);
    auto defaults = std::make_shared<const Dict>();

    auto loaded = PrefsUtility::LoadDict("Skins", defaults);

    ASSERT_TRUE(loaded) << loaded.Error();
    // The pointer must differ from the default's, since a stored entry is decoded into a
    // dictionary of its own. Two loads in a row must not share an object either, so the code keeps
    // no cached result between calls.
    EXPECT_NE(loaded.Value().get(), defaults.get());
    EXPECT_EQ(*loaded.Value(), states);
    EXPECT_EQ(PrefsUtility::LoadDict("Skins", defaults).Value() == loaded.Value(), false)
        << "each load is new";
}

TEST_F(PrefsUtilityTest, ListsAndOtherElementTypesRoundTrip) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const std::vector<int> ints = {5, -10, 0, 2147483647, -2147483647 - 1};
    // The explicit length 9 (4 + 1 + 4) keeps the zero byte inside the string; the constructor
    // without a length would stop at "zero". The empty text and the multi-byte text check that
    // lengths are stored in bytes and not found by a terminator.
    const std::vector<std::string> texts = {"", "a,b", std::string("zero\0byte", 9), "スキン"};
    // The doubles are compared exactly after loading. 0.1 has no exact binary form, so going
    // through shortened decimal text could change it, while keeping its full precision does not.
    const std::vector<double> doubles = {0.1, -1e300, 3.5};
    const std::map<std::string, float> named = {{"speed", 1.5f}, {"", -0.25f}};
    // Both numbers need more than 32 bits, -2^40 as the key and 2^62 as the value, so a cut to int
    // would break the round trip.
    const std::map<std::int64_t, std::int64_t> wide = {{-(std::int64_t{1} << 40), std::int64_t{1} << 62}};
    PrefsUtility::SaveList("Ints", ints);
    PrefsUtility::SaveList("Texts", texts);
    PrefsUtility::SaveList("Doubles", doubles);
    PrefsUtility::SaveDict("Named", named);
    PrefsUtility::SaveDict("Wide", wide);

    EXPECT_EQ(*PrefsUtility::LoadList("Ints", std::make_shared<const std::vector<int>>()).Value(), ints);
    EXPECT_EQ(*PrefsUtility::LoadList("Texts", std::make_shared<const std::vector<std::string>>()).Value(),
              texts);
    EXPECT_EQ(*PrefsUtility::LoadList("Doubles", std::make_shared<const std::vector<double>>()).Value(),
              doubles);
    EXPECT_EQ(
        *PrefsUtility::LoadDict("Named", std::make_shared<const std::map<std::string, float>>()).Value(),
        named);
    EXPECT_EQ(*PrefsUtility::LoadDict("Wide", std::make_shared<const std::map<std::int64_t, std::int64_t>>())
                   .Value(),
              wide);
}

TEST_F(PrefsUtilityTest, EmptyCollectionsSavedLoadEmptyNotTheDefault) {
    PrefsUtility::SaveDict("Skins", Dict{});
    PrefsUtility::SaveList("Numbers", std::vector<int>{});
    auto loadedDict = PrefsUtility::LoadDict("Skins", std::make_shared<const Dict>(Dict{{1, true}}));
    // The parentheses build a vector of one element with the value 9, not the two elements 1 and
    // 9. Both defaults are non-empty on purpose, so returning a default for a saved empty
    // collection would fail the checks below.
    auto loadedList = PrefsUtility::LoadList("Numbers", std::make_shared<const std::vector<int>>(1, 9));
    ASSERT_TRUE(loadedDict);
    ASSERT_TRUE(loadedList);
    EXPECT_TRUE(loadedDict.Value()->empty());
    EXPECT_TRUE(loadedList.Value()->empty());
}

TEST_F(PrefsUtilityTest, TheTextIsStrictBase64OfTheBuffersWholeCapacity) {
    // Capacity grows to the largest of the size needed, 256 and twice the old capacity.
    Dict small = {{1, true}};
    Dict hundred;
    for (int id = 0; id < 100; ++id) hundred[id] = id % 2 == 0;  // 10 header bytes + 100 * 5 = 510
    // The three sizes take the three branches of the growth rule. Small needs 10 + 5 = 15 bytes
    // and gets the minimum of 256. Hundred needs 510, so 256 doubles to 512. LongText needs 1013
    // at once, more than the doubled 512, so the buffer becomes exactly 1013.
    PrefsUtility::SaveDict("Small", small);
    PrefsUtility::SaveDict("Hundred", hundred);
    PrefsUtility::SaveList("LongText",
                           std::vector<std::string>{std::string(1000, 'x')});  // one 1000-byte write

    const std::string text = prefs->GetString("Small");
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const std::vector<std::uint8_t> bytes = StoredBytes("Small");
    // This has to be an ASSERT: the next line starts 15 bytes in, which would lie past the end of
    // a shorter vector.
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(std::count(bytes.begin() + 15, bytes.end(), 0), 256 - 15) << "zero bytes after the value";
    EXPECT_EQ(StoredBytes("Hundred").size(), 512u);
    EXPECT_EQ(StoredBytes("LongText").size(), 13u + 1000u) << "a write larger than double goes to its size";
}

TEST_F(PrefsUtilityTest, ExtraZeroBytesAfterTheValueAreIgnored) {
    const Dict states = {{4, true}, {5, false}};
    PrefsUtility::SaveDict("Skins", states);
    std::vector<std::uint8_t> bytes = StoredBytes("Skins");
    // The buffer grows from 256 to 1257 bytes, a size the writer's growth rule would not give for
    // two entries. Loading must therefore stop after the stored count of entries and not depend on
    // the total length.
    bytes.resize(bytes.size() + 1001, 0);
    prefs->SetString("Skins", Base64::Encode(bytes));

    auto loaded = PrefsUtility::LoadDict("Skins", std::make_shared<const Dict>());

    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(*loaded.Value(), states);
}

TEST_F(PrefsUtilityTest, SaveDictLogsOneLineNamingItsKeysAndSaveListNone) {
    engine::LogCapture capture;
    PrefsUtility::SaveDict("Skins", Dict{{3, false}, {1, true}});
    PrefsUtility::SaveDict("Skins", Dict{});
    PrefsUtility::SaveList("Numbers", std::vector<int>{1, 2});
    // The whole list of lines is compared, so a line from SaveList would fail it too. The keys
    // come out as 1, 3 although they were given as 3, 1, because a std::map iterates in key order.
    EXPECT_EQ(capture.Lines(), (std::vector<engine::LogLine>{{LogLevel::Info, "SaveDict: [1, 3]"},
                                                             {LogLevel::Info, "SaveDict: []"}}));
}

TEST_F(PrefsUtilityTest, AnUnreadableEntryIsAFailedResultKeptAsideAndLogged) {
    PrefsUtility::SaveList("AList", std::vector<int>{1, 2});
    PrefsUtility::SaveDict("IntInt", std::map<int, int>{{1, 1}});
    PrefsUtility::SaveDict("Good", Dict{{1, true}, {2, true}});
    // The offsets used below follow from the layout: a 10-byte header with the count in bytes 6 to
    // 9, then five bytes per entry, a four-byte key and a one-byte bool. Cutting at 12 leaves two
    // bytes of the first key.
    std::vector<std::uint8_t> truncated = StoredBytes("Good");
    truncated.resize(12);  // header and part of the first entry
    std::vector<std::uint8_t> badBool = StoredBytes("Good");
    badBool[14] = 2;  // first entry's value byte
    std::vector<std::uint8_t> repeated = StoredBytes("Good");
    // The second entry starts at 10 + 5 = 15, and its key 2 is held in the low byte, stored first.
    // Setting that byte to 1 gives two entries with key 1.
    repeated[15] = 1;  // second key becomes 1 again
    std::vector<std::uint8_t> hugeCount = StoredBytes("Good");
    // With every count byte at 0xff the reader runs on past the two real entries into the zero
    // padding. That reads as key 0 with false, and then as key 0 again, so the load ends at the
    // fourth entry.
    hugeCount[6] = hugeCount[7] = hugeCount[8] = hugeCount[9] = 0xff;
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"not Base64", "this*is*not*base64!!", "character 4 is not Base64"},
        {"bad length", "QUJD\n", "not a multiple of 4"},
        {"not a collection", Base64::Encode(std::vector<std::uint8_t>(256, 7)), "not a saved collection"},
        {"a list", prefs->GetString("AList"), "a list is stored where a dictionary is asked for"},
        {"other value type", prefs->GetString("IntInt"), "elements of type 'i' are stored where type 'b'"},
        {"truncated", Base64::Encode(truncated), "end early"},
        {"bool byte 2", Base64::Encode(badBool), "neither 0 nor 1"},
        {"repeated key", Base64::Encode(repeated), "key is repeated"},
        {"huge count", Base64::Encode(hugeCount), "key is repeated"},  // spare zeros read as key 0,
    };
    const auto defaults = std::make_shared<const Dict>(Dict{{1, true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->SetString("Skins", c.text);
        // The store outlives each case, so the copy left by the previous one has to go. Otherwise
        // this case's text would be kept under 'Skins.corrupt.2' and the checks below would look
        // in the wrong place.
        prefs->DeleteKey("Skins.corrupt");
        engine::LogCapture capture;

        auto loaded = PrefsUtility::LoadDict("Skins", defaults);

        ASSERT_FALSE(loaded) << "the default is not returned for a stored entry";
        EXPECT_NE(loaded.Error().find(c.reason), std::string::npos) << loaded.Error();
        EXPECT_EQ(prefs->GetString("Skins"), c.text) << "the entry itself is left as it was";
        EXPECT_EQ(prefs->GetString("Skins.corrupt"), c.text) << "a copy is kept aside";
        EXPECT_EQ(
            capture.Texts(LogLevel::Error),
            (std::vector<std::string>{"PrefsUtility: the collection saved under 'Skins' cannot be read: " +
                                      loaded.Error() + "; its text is kept under 'Skins.corrupt'"}));
    }
}

TEST_F(PrefsUtilityTest, AnEarlierCopyAsideIsNeverReplacedByALaterUnreadableText) {
    prefs->SetString("Skins", "first*broken");
    EXPECT_FALSE(PrefsUtility::LoadDict("Skins", std::make_shared<const Dict>()));
    prefs->SetString("Skins", "second*broken");
    engine::LogCapture capture;
    EXPECT_FALSE(PrefsUtility::LoadDict("Skins", std::make_shared<const Dict>()));
    EXPECT_EQ(prefs->GetString("Skins.corrupt"), "first*broken");
    EXPECT_EQ(prefs->GetString("Skins.corrupt.2"), "second*broken")
        << "the later text goes to the next free copy";
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "kept under 'Skins.corrupt.2'"));
}

TEST_F(PrefsUtilityTest, AnEmptyEntryCountsAsPresentAndFails) {
    prefs->SetString("Skins", "");
    engine::LogCapture capture;
    auto loaded = PrefsUtility::LoadDict("Skins", std::make_shared<const Dict>());
    ASSERT_FALSE(loaded);
    // An empty text is not treated as a missing key: the load fails and logs one error instead of
    // handing back the default. A later SaveDict replaces the entry and makes it loadable again.
    EXPECT_FALSE(prefs->HasKey("Skins.corrupt")) << "nothing to keep aside";
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "'Skins'"));

    // The caller may go on with its default and save over the entry.
    PrefsUtility::SaveDict("Skins", Dict{{1, true}});
    EXPECT_TRUE(PrefsUtility::LoadDict("Skins", std::make_shared<const Dict>()));
}
