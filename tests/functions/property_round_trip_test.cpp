// Every one-value property the module registers reads back what was set, in both kinds of workbook.
// The pairs are found in what the module registered: a setter QT_<family>_Set<name> that takes at
// most one value, and a getter QT_<family>_<name> or QT_<family>_Is<name> that takes the object alone.
// Each pair needs two values in the table below, so a new pair is not left without a round trip.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "style_properties.h"
#include "style_support.h"

namespace hqtest {
namespace {

struct Value {
    double number = 0;
    const char* text = nullptr;  // a text value when given
};

struct Values {
    Value first;
    Value second;
};

// Two values for the setter of every pair, other than a new object's.
std::map<std::string, Values> ValuesBySetter() {
    std::map<std::string, Values> values = {
        {"QT_Book_SetRgbMode", {{1}, {0}}},
        {"QT_Book_SetRefR1C1", {{1}, {0}}},
        {"QT_Book_SetDate1904", {{1}, {0}}},
        {"QT_Book_SetTemplate", {{1}, {0}}},
        {"QT_Book_SetActiveSheet", {{2}, {1}}},
        {"QT_Font_SetName", {{0, "Times New Roman"}, {0, "Ærøskøbing Sans"}}},
        // Sheet grid: outline summary sides (both start true)
        {"QT_Sheet_SetGroupSummaryBelow", {{0}, {1}}},
        {"QT_Sheet_SetGroupSummaryRight", {{0}, {1}}},
        // Sheet page setup and view.
        {"QT_Sheet_SetPrintGridlines", {{1}, {0}}},
        {"QT_Sheet_SetPrintRowCol", {{1}, {0}}},
        {"QT_Sheet_SetPrintZoom", {{55}, {400}}},
        {"QT_Sheet_SetLandscape", {{1}, {0}}},
        {"QT_Sheet_SetPaper", {{9}, {5}}},
        {"QT_Sheet_SetHCenter", {{1}, {0}}},
        {"QT_Sheet_SetVCenter", {{1}, {0}}},
        {"QT_Sheet_SetMarginLeft", {{1.25}, {0}}},
        {"QT_Sheet_SetMarginRight", {{0.4}, {2.5}}},
        {"QT_Sheet_SetMarginTop", {{1.5}, {0.125}}},
        {"QT_Sheet_SetMarginBottom", {{0.2}, {3}}},
        {"QT_Sheet_SetDisplayGridlines", {{0}, {1}}},
        {"QT_Sheet_SetZoom", {{10}, {235}}},
        {"QT_Sheet_SetRightToLeft", {{1}, {0}}},
        {"QT_Sheet_SetName", {{0, "Übersicht"}, {0, "Q1 Results"}}},
        {"QT_Sheet_SetHidden", {{2}, {0}}},
    };
    for (const Property& property : kFormatProperties)
        values[property.setter] = {{property.first}, {property.second}};
    for (const Property& property : kFontProperties)
        values[property.setter] = {{property.first}, {property.second}};
    return values;
}

// Pairs whose values are handles of other objects, compared by what they name in their own tests.
const char* const kHandlePairs[] = {"QT_Format_SetFont"};

struct Pair {
    std::string setter;
    std::string getter;
    std::string family;  // "Book", "Format", ...
};

std::vector<Pair> RegisteredPairs() {
    const std::map<int16_t, fmwrapper::Registration> registrations = fmwrapper::RegistrationsSnapshot();
    std::map<std::string, const fmwrapper::Registration*> byName;
    for (const auto& [id, registration] : registrations) {
        byName[fmwrapper::Utf16ToUtf8(registration.name)] = &registration;
    }
    const auto takesTheObjectAlone = [&](const std::string& name) {
        const auto found = byName.find(name);
        return found != byName.end() && found->second->minArgs == 1 && found->second->maxArgs == 1;
    };

    std::vector<Pair> pairs;
    for (const auto& [name, registration] : byName) {
        if (name.rfind("QT_", 0) != 0 || name.rfind("QT_k_", 0) == 0) continue;
        const size_t set = name.find("_Set");
        if (set == std::string::npos || registration->maxArgs > 2) continue;
        const std::string prefix = name.substr(0, set + 1);
        const std::string property = name.substr(set + 4);
        for (const std::string& getter : {prefix + property, prefix + "Is" + property}) {
            if (takesTheObjectAlone(getter))
                pairs.push_back({name, getter, prefix.substr(3, prefix.size() - 4)});
        }
    }
    return pairs;
}

class PropertyRoundTrip : public StyleTest {
  protected:
    // A new object of the family in the workbook; a workbook gets three sheets of its own.
    double NewObject(const std::string& family, double book) {
        if (family == "Book") {
            for (const char* name : {"One", "Two", "Three"}) AddSheet(book, name);
            return book;
        }
        if (family == "Sheet") {
            AddSheet(book, "Spare");  // so the sheet under test may be hidden
            return AddSheet(book, "Sheet");
        }
        if (family == "Format") return NewFormat(book);
        if (family == "Font") return NewFont(book);
        ADD_FAILURE() << "no way to make an object of the family " << family;
        return 0;
    }

    // Sets the value: no result, or 1 from a setter that answers whether it took the value.
    void SetValue(const Pair& pair, double object, const Value& value) {
        const fmx_Data result =
            Ok(pair.setter, {Num(object), value.text ? Txt(value.text) : Num(value.number)});
        if (!IsUntouched(result)) {
            EXPECT_EQ(NumberOf(result), 1) << pair.setter << " did not take the value";
        }
    }

    void ExpectValue(const Pair& pair, double object, const Value& value) {
        if (value.text != nullptr) {
            EXPECT_EQ(OkText(pair.getter, {Num(object)}), value.text);
        } else {
            EXPECT_EQ(OkNumber(pair.getter, {Num(object)}), value.number);
        }
    }
};

TEST_F(PropertyRoundTrip, EveryOneValuePropertyReadsBackWhatWasSetInBothKindsOfWorkbook) {
    const std::vector<Pair> pairs = RegisteredPairs();
    ASSERT_FALSE(pairs.empty());
    const std::map<std::string, Values> values = ValuesBySetter();
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.setter + " / " + pair.getter);
        if (std::find(std::begin(kHandlePairs), std::end(kHandlePairs), pair.setter) !=
            std::end(kHandlePairs))
            continue;
        const auto given = values.find(pair.setter);
        if (given == values.end()) {
            ADD_FAILURE() << "the pair has no values to set in this test's table";
            continue;
        }
        for (const double book : {NewXmlBook(), NewXlsBook()}) {
            const double object = NewObject(pair.family, book);
            SetValue(pair, object, given->second.first);
            ExpectValue(pair, object, given->second.first);
            SetValue(pair, object, given->second.second);
            ExpectValue(pair, object, given->second.second);
        }
    }
}

// Every value in the table belongs to a pair the module registers, so none is left untested by a
// rename.
TEST_F(PropertyRoundTrip, EveryValueInTheTableHasItsPair) {
    std::vector<std::string> setters;
    for (const Pair& pair : RegisteredPairs()) setters.push_back(pair.setter);
    for (const auto& [setter, values] : ValuesBySetter()) {
        EXPECT_NE(std::find(setters.begin(), setters.end(), setter), setters.end()) << setter;
    }
}

}  // namespace
}  // namespace hqtest
