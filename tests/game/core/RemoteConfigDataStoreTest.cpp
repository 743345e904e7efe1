// The tuning values: defaults before any fetch, the registered defaults, and applying the service's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/log/LogCapture.h"
#include "game/GameComponents.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/core/RemoteConfigText.h"

using namespace zorvell;
using engine::LogLevel;

namespace {

/// Values as a remote-configuration service would hand them out; a key that
/// is missing from a map cannot be read that way.
class ServedValues final : public RemoteConfigValues {
public:
    // Whole and fractional numbers share this map, since GetDouble is the one way to read a number
    // here.
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;

    /// Serves the registered defaults, as the service does before any fetch.
    static ServedValues FromDefaults(const RemoteConfigDefaults& defaults) {
        ServedValues served;
        for (const auto& [key, value] : defaults) {
            // A variant holds one alternative at a time, so one of these three branches stores the
            // value: the int 4 becomes 4.0 under numbers, and "5,10,20,30" goes under texts.
            if (const int* i = std::get_if<int>(&value)) served.numbers[key] = *i;
            if (const float* f = std::get_if<float>(&value)) served.numbers[key] = *f;
            if (const std::string* s = std::get_if<std::string>(&value)) served.texts[key] = *s;
        }
        return served;
    }

    Result<double> GetDouble(std::string_view key) const override {
        // The map compares std::string keys, so the view has to be turned into a string for the
        // lookup.
        auto it = numbers.find(std::string(key));
        // This wording comes back inside the store's log lines, and the test of unreadable values
        // compares it word for word.
        if (it == numbers.end()) return Result<double>::Fail("no number under " + std::string(key));
        return Result<double>::Ok(it->second);
    }
    Result<std::string> GetString(std::string_view key) const override {
        auto it = texts.find(std::string(key));
        if (it == texts.end()) return Result<std::string>::Fail("no text under " + std::string(key));
        return Result<std::string>::Ok(it->second);
    }
};

const std::vector<int> CONVERSION = {5, 10, 20, 30};

}  // namespace

TEST(RemoteConfigDataStore, HoldsTheDefaultsBeforeAnyFetch) {
    RemoteConfigDataStore store;
    EXPECT_EQ(store.InterstitialFirstShow.Value(), 4);
    EXPECT_EQ(store.InterstitialInterval.Value(), 30.0f);
    EXPECT_EQ(*store.ConversionPlayTimes.Value(), CONVERSION);
    EXPECT_EQ(*store.ConversionInstTimes.Value(), CONVERSION);
    // Compares the two list handles and not their contents, which are equal; one shared list would
    // pass the two checks above and fail here.
    EXPECT_NE(store.ConversionPlayTimes.Value(), store.ConversionInstTimes.Value()) << "two separate lists";
    EXPECT_EQ(store.SkinProgressABPattern.Value(), 1);
    EXPECT_FALSE(store.IsAlreadyFetched());
    EXPECT_FALSE(store.OnFetched);

    // 115 ids: every id from 1 to 115 once, ascending except 7, 11 and 20 moved to the end.
    const std::vector<int>& ids = *store.StageIdList.Value();
    ASSERT_EQ(ids.size(), 115u);
    // The three moved ids are checked apart from the 112 before them, which must be in ascending
    // order.
    EXPECT_EQ(std::vector<int>(ids.end() - 3, ids.end()), (std::vector<int>{7, 11, 20}));
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10}));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end() - 3));
    std::vector<int> all(115);
    std::iota(all.begin(), all.end(), 1);
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // Equality with 1 to 115 catches a doubled id that hides a missing one, which the size check
    // alone would let through.
    EXPECT_EQ(sorted, all);
}

TEST(RemoteConfigDataStore, RecordKeysAreTheFieldNames) {
    RemoteConfigDataStore store;
    // These names are also the keys under which values are registered and served, so a changed
    // name would no longer find its value.
    EXPECT_EQ(store.InterstitialFirstShow.PropertyName, "InterstitialFirstShow");
    EXPECT_EQ(store.InterstitialInterval.PropertyName, "InterstitialInterval");
    EXPECT_EQ(store.ConversionPlayTimes.PropertyName, "ConversionPlayTimes");
    EXPECT_EQ(store.ConversionInstTimes.PropertyName, "ConversionInstTimes");
    EXPECT_EQ(store.StageIdList.PropertyName, "StageIdList");
    EXPECT_EQ(store.SkinProgressABPattern.PropertyName, "SkinProgressABPattern");
}

TEST(RemoteConfigDataStore, DefaultsMapIsInFieldOrderWithTheRegisteredTypes) {
    const RemoteConfigDefaults defaults = RemoteConfigDataStore::DefaultValues();
    ASSERT_EQ(defaults.size(), 6u);
    // Comparing variants also compares which type is held: 4 must be registered as an int and
    // 30.0f as a float, so a change of type fails even when the number is the same.
    EXPECT_EQ(defaults[0], (std::pair<std::string, RemoteConfigDefaultValue>{"InterstitialFirstShow", 4}));
    EXPECT_EQ(defaults[1], (std::pair<std::string, RemoteConfigDefaultValue>{"InterstitialInterval", 30.0f}));
    EXPECT_EQ(defaults[2], (std::pair<std::string, RemoteConfigDefaultValue>{"ConversionPlayTimes",
                                                                             std::string("5,10,20,30")}));
    EXPECT_EQ(defaults[3], (std::pair<std::string, RemoteConfigDefaultValue>{"ConversionInstTimes",
                                                                             std::string("5,10,20,30")}));
    EXPECT_EQ(defaults[4].first, "StageIdList");
    EXPECT_EQ(defaults[5], (std::pair<std::string, RemoteConfigDefaultValue>{"SkinProgressABPattern", 1}));
    // std::get throws if the stage list was registered as anything but text, which fails the test
    // at this point.
    const std::string& stageText = std::get<std::string>(defaults[4].second);
    // The jumps from 6 to 8 and from 10 to 12 show that 7 and 11 have left their places; the end
    // of the text shows where they went.
    EXPECT_TRUE(stageText.starts_with("1,2,3,4,5,6,8,9,10,12,")) << stageText;
    EXPECT_TRUE(stageText.ends_with(",114,115,7,11,20")) << stageText;
    EXPECT_EQ(RemoteConfigText::ParseIntList(stageText), RemoteConfigDataStore::DefaultStageIdList())
        << "the registered text reads back as the list";
}

TEST(RemoteConfigDataStore, DefaultsRegisteredAndReadBackGiveTheSameValues) {
    RemoteConfigDataStore store;
    // Keeps the first list alive, so its address cannot be reused by the new list and the
    // comparison of handles below means something.
    const RemoteConfigIntList oldStages = store.StageIdList.Value();
    engine::LogCapture capture;

    // Goes the whole way round: typed defaults become numbers and texts, and the store turns them
    // back into ints, a float and lists.
    store.ApplyValues(ServedValues::FromDefaults(RemoteConfigDataStore::DefaultValues()));

    EXPECT_EQ(store.InterstitialFirstShow.Value(), 4);
    EXPECT_EQ(store.InterstitialInterval.Value(), 30.0f);
    EXPECT_EQ(store.SkinProgressABPattern.Value(), 1);
    EXPECT_EQ(*store.ConversionPlayTimes.Value(), CONVERSION);
    EXPECT_EQ(*store.ConversionInstTimes.Value(), CONVERSION);
    EXPECT_EQ(*store.StageIdList.Value(), *oldStages);
    EXPECT_NE(store.StageIdList.Value(), oldStages) << "a read list is a new list object";
    // The complete log is compared, so an error or warning for one of the six values would fail
    // the test as well.
    EXPECT_EQ(capture.Lines(), (std::vector<engine::LogLine>{{LogLevel::Info, "----RC ApplyValue-----"}}));
}

TEST(RemoteConfigDataStore, AppliedValuesReplaceRecordsAndOldListHoldersKeepTheirList) {
    RemoteConfigDataStore store;
    const RemoteConfigIntList heldStages = store.StageIdList.Value();
    ServedValues served;
    // Both fractions are cut towards zero: 4.9 gives 4, and -4.9 gives -4 where rounding down
    // would give -5. The interval is a float and keeps its 12.5.
    served.numbers = {
        {"InterstitialFirstShow", 4.9}, {"InterstitialInterval", 12.5}, {"SkinProgressABPattern", -4.9}};
    // Commas and semicolons both separate entries. In the stage text the spaces around 3 are
    // ignored, the empty entry and the x are dropped, and 3, 1, 2 remain in the order served.
    served.texts = {
        {"ConversionPlayTimes", "1;2"}, {"ConversionInstTimes", ""}, {"StageIdList", " 3 ,1,,x,2;"}};

    store.ApplyValues(served);

    EXPECT_EQ(store.InterstitialFirstShow.Value(), 4);
    EXPECT_EQ(store.InterstitialInterval.Value(), 12.5f);
    EXPECT_EQ(store.SkinProgressABPattern.Value(), -4);
    EXPECT_EQ(*store.ConversionPlayTimes.Value(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(store.ConversionInstTimes.Value()->empty()) << "a text without numbers gives an empty list";
    EXPECT_EQ(*store.StageIdList.Value(), (std::vector<int>{3, 1, 2}));
    // Applying puts a new list in the record and does not edit the old one, so code that is still
    // walking through the old list is not disturbed.
    EXPECT_EQ(heldStages->size(), 115u) << "the list taken before is unchanged";
}

TEST(RemoteConfigDataStore, UnreadableValuesKeepTheirRecordAndTheOthersAreStillRead) {
    RemoteConfigDataStore store;
    ServedValues served;
    // 1e12 is large but finite, so it is accepted as an interval. InterstitialFirstShow is left
    // out here and ConversionPlayTimes below, to cover one missing number and one missing text.
    served.numbers = {{"InterstitialInterval", 1e12}, {"SkinProgressABPattern", std::nan("")}};
    served.texts = {{"ConversionInstTimes", "7"}, {"StageIdList", "9,8"}};
    engine::LogCapture capture;

    store.ApplyValues(served);

    EXPECT_EQ(store.InterstitialFirstShow.Value(), 4) << "no number: kept";
    EXPECT_EQ(store.InterstitialInterval.Value(), 1e12f);
    EXPECT_EQ(store.SkinProgressABPattern.Value(), 0) << "NaN saturates to 0";
    EXPECT_EQ(*store.ConversionPlayTimes.Value(), CONVERSION) << "no text: kept";
    EXPECT_EQ(*store.ConversionInstTimes.Value(), (std::vector<int>{7}));
    EXPECT_EQ(*store.StageIdList.Value(), (std::vector<int>{9, 8}));
    // A missing text is reported at info level in two lines, while a missing number gives one
    // error line. The closing line is still logged, so the pass ran to its end after both
    // failures.
    EXPECT_EQ(capture.Texts(LogLevel::Info),
              (std::vector<std::string>{"[ERROR] in ApplyValues()",
                                        "ConversionPlayTimes: no text under ConversionPlayTimes",
                                        "----RC ApplyValue-----"}));
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"InterstitialFirstShow: no number from the remote configuration "
                                        "(no number under InterstitialFirstShow); keeping 4"}));
}

TEST(RemoteConfigDataStore, IsRegisteredWithTheGameComponents) {
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    auto created = registry.Create("RemoteConfigDataStore");
    ASSERT_NE(created, nullptr);
    // The cast gives null if another component type was registered under this name.
    EXPECT_NE(dynamic_cast<RemoteConfigDataStore*>(created.get()), nullptr);
}
