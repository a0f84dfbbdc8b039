// The page setup, printing, view and sheet property functions: every setter read back by its getter in
// both kinds of workbook and again after a save and a load of each; refused values leave the sheet as
// it was; openpyxl reads our file with the same settings and the same protection hash.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "style_support.h"

namespace hqtest {
namespace {

using Arg = std::variant<double, std::string>;

// Puts the sheet handle first, then each value in order, as a number or as text depending on the
// variant. That is the argument shape of every QT_Sheet_ call in this file.
std::vector<fmx_Data> Args(double sheet, const std::vector<Arg>& args) {
    std::vector<fmx_Data> data{Num(sheet)};
    for (const Arg& arg : args) {
        if (const double* number = std::get_if<double>(&arg)) {
            data.push_back(Num(*number));
        } else {
            data.push_back(Txt(std::get<std::string>(arg)));
        }
    }
    return data;
}

// A result as text: numbers in %g, texts as they are, with "\r" between the values of a list.
std::string Shown(const fmx_Data& result) {
    // "%g" drops trailing zeros, so 75.0 shows as "75" and 0.45 as "0.45"; that is why the
    // expectations are written in that form.
    if (result.kind == fmx_Data::Kind::Number) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", result.number.value);
        return text;
    }
    return TextOf(result);
}

// A password made up for this run, so no password stands in the tests' files.
const std::string& RunPassword() {
    // The static lambda runs once per process, so every use in the run gets the same password. It
    // is 12 letters from 'a' to 'z' via device() % 26, then a dash and a number below 1000.
    static const std::string password = [] {
        std::random_device device;
        std::string made;
        for (int i = 0; i < 12; ++i) made += static_cast<char>('a' + device() % 26);
        return made + "-" + std::to_string(device() % 1000);
    }();
    return password;
}

// One setter call with its arguments, the getter call that reads it back, and that getter's result
// as shown by Shown.
struct Setting {
    const char* setter;
    std::vector<Arg> args;
    const char* getter;
    std::vector<Arg> getterArgs;
    std::string expected;
};

// Every setting differs from a new sheet's, so a setter that does nothing fails its row.
const std::vector<Setting>& Settings() {
    // Both SetHorPageBreak rows read GetHorPageBreak index 0. After breaks at 12 and then 4, index
    // 0 holds 4, so ExpectSettings checks only the later row. SetFooter is checked through
    // FooterMargin here; the footer text is checked after reload.
    static const std::vector<Setting> settings = {
        {"QT_Sheet_SetHorPageBreak", {12.0}, "QT_Sheet_GetHorPageBreak", {0.0}, "12"},
        {"QT_Sheet_SetHorPageBreak", {4.0}, "QT_Sheet_GetHorPageBreak", {0.0}, "4"},
        {"QT_Sheet_SetVerPageBreak", {3.0}, "QT_Sheet_GetVerPageBreakSize", {}, "1"},
        {"QT_Sheet_SetPrintGridlines", {}, "QT_Sheet_PrintGridlines", {}, "1"},
        {"QT_Sheet_SetPrintRowCol", {}, "QT_Sheet_PrintRowCol", {}, "1"},
        {"QT_Sheet_SetPrintZoom", {75.0}, "QT_Sheet_PrintZoom", {}, "75"},
        {"QT_Sheet_SetLandscape", {}, "QT_Sheet_Landscape", {}, "1"},
        {"QT_Sheet_SetPrintFit", {2.0, 0.0}, "QT_Sheet_GetPrintFit", {}, "1\r2\r0"},
        {"QT_Sheet_SetPaper", {9.0}, "QT_Sheet_Paper", {}, "9"},
        {"QT_Sheet_SetHeader",
         {std::string("&LQuarterly&CPage &P of &N&R&D")},
         "QT_Sheet_Header",
         {},
         "&LQuarterly&CPage &P of &N&R&D"},
        {"QT_Sheet_SetFooter",
         {std::string("&L&F &A&RPrinted &T"), 0.45},
         "QT_Sheet_FooterMargin",
         {},
         "0.45"},
        {"QT_Sheet_SetHCenter", {}, "QT_Sheet_HCenter", {}, "1"},
        {"QT_Sheet_SetVCenter", {}, "QT_Sheet_VCenter", {}, "1"},
        {"QT_Sheet_SetMarginLeft", {1.25}, "QT_Sheet_MarginLeft", {}, "1.25"},
        {"QT_Sheet_SetMarginRight", {0.4}, "QT_Sheet_MarginRight", {}, "0.4"},
        {"QT_Sheet_SetMarginTop", {1.5}, "QT_Sheet_MarginTop", {}, "1.5"},
        {"QT_Sheet_SetMarginBottom", {0.2}, "QT_Sheet_MarginBottom", {}, "0.2"},
        {"QT_Sheet_SetPrintRepeatRows", {0.0, 1.0}, "QT_Sheet_PrintRepeatRows", {}, "1\r0\r1"},
        {"QT_Sheet_SetPrintRepeatCols", {0.0, 2.0}, "QT_Sheet_PrintRepeatCols", {}, "1\r0\r2"},
        {"QT_Sheet_SetPrintArea", {0.0, 99.0, 0.0, 5.0}, "QT_Sheet_PrintArea", {}, "1\r0\r99\r0\r5"},
        {"QT_Sheet_Split", {3.0, 1.0}, "QT_Sheet_SplitInfo", {}, "1\r3\r1"},
        {"QT_Sheet_SetDisplayGridlines", {0.0}, "QT_Sheet_DisplayGridlines", {}, "0"},
        {"QT_Sheet_SetZoom", {150.0}, "QT_Sheet_Zoom", {}, "150"},
        {"QT_Sheet_SetRightToLeft", {}, "QT_Sheet_RightToLeft", {}, "1"},
        {"QT_Sheet_SetTopLeftView", {5.0, 2.0}, "QT_Sheet_GetTopLeftView", {}, "\r5\r2"},
        {"QT_Sheet_SetProtect", {1.0, RunPassword(), 0.0}, "QT_Sheet_Protect", {}, "1"},
        {"QT_Sheet_SetName", {std::string("Übersicht (Q1)")}, "QT_Sheet_Name", {}, "Übersicht (Q1)"},
        {"QT_Sheet_SetHidden", {2.0}, "QT_Sheet_Hidden", {}, "2"},
    };
    return settings;
}

class SheetPageView : public StyleTest {
  protected:
    // What tests/peers/page_view_peer.py prints for the file; `passwords` (SHEET, tab, PASSWORD lines)
    // reaches it through its environment, never a file.
    std::string PeerOutput(const std::string& path, const std::string& passwords) {
        // The last argument 1 replaces any earlier value. Passing an empty string still sets the
        // variable, so the peer sees no passwords.
        setenv("HQ_PEER_PASSWORDS", passwords.c_str(), 1);
        // The paths are quoted in single quotes so that spaces survive the shell, and 2>&1 brings
        // the peer's errors into the output that the failure messages print.
        const std::string command = std::string(HQ_PYTHON3) + " '" + HQ_SOURCE_DIR +
                                    "/tests/peers/page_view_peer.py' '" + path + "' 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            ADD_FAILURE() << "cannot run " << command;
            return {};
        }
        char buffer[4096];
        size_t count = 0;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        // pclose returns the peer's exit status. Anything other than 0 fails the test and shows
        // everything the peer printed.
        EXPECT_EQ(pclose(pipe), 0) << output;
        unsetenv("HQ_PEER_PASSWORDS");
        return output;
    }

    // A workbook with a visible sheet "Front" and the sheet under test, "Back".
    double BookWithSheets(bool xlsx, double* sheet) {
        // Front is index 0 and the sheet under test is index 1, which is why the reloaded sheet is
        // fetched with QT_Book_GetSheet index 1.
        const double book = xlsx ? NewXmlBook() : NewXlsBook();
        AddSheet(book, "Front");
        *sheet = AddSheet(book, "Back");
        return book;
    }

    std::string Read(const char* getter, double sheet, const std::vector<Arg>& args) {
        return Shown(Ok(getter, Args(sheet, args)));
    }

    void ExpectSettings(double sheet, const std::string& when) {
        // A later setting of the same getter replaces an earlier one's expectation.
        for (size_t i = 0; i < Settings().size(); ++i) {
            const Setting& setting = Settings()[i];
            bool replaced = false;
            for (size_t j = i + 1; j < Settings().size(); ++j)
                replaced |= std::string(Settings()[j].getter) == setting.getter &&
                            Settings()[j].getterArgs == setting.getterArgs;
            if (replaced) continue;
            EXPECT_EQ(Read(setting.getter, sheet, setting.getterArgs), setting.expected)
                << setting.setter << " " << when;
        }
    }
};

TEST_F(SheetPageView, EverySettingReadsBackInBothKindsOfWorkbookAndAfterSaveAndLoad) {
    for (const bool xlsx : {true, false}) {
        SCOPED_TRACE(xlsx ? "XLSX" : "XLS");
        double sheet = 0;
        const double book = BookWithSheets(xlsx, &sheet);
        // Every setter runs in table order before any check, so the getters see the combined state
        // and rows that share a getter interact.
        for (const Setting& setting : Settings()) {
            const sim::CallOutcome outcome = Call(setting.setter, Args(sheet, setting.args));
            EXPECT_EQ(outcome.code, 0) << setting.setter << ": " << LastError().message;
        }
        ExpectSettings(sheet, "as set");
        // The page breaks are listed ascending whatever the order they were set in.
        EXPECT_EQ(Read("QT_Sheet_GetHorPageBreak", sheet, {1.0}), "12");
        // SetHeader was given no margin, and the header margin reads 0.5 in both formats, not the
        // XLSX default of 0.3.
        EXPECT_EQ(Read("QT_Sheet_HeaderMargin", sheet, {}), "0.5");
        const double loaded = SavedAndLoaded(book, ScratchPath(xlsx ? "settings.xlsx" : "settings.xls"),
                                             xlsx ? kXlsxKind : kXlsKind);
        // The sheet was renamed, so it is found again by index 1 rather than by name.
        const double back = OkNumber("QT_Book_GetSheet", {Num(loaded), Num(1)});
        ExpectSettings(back, "after save and load");
        EXPECT_EQ(Read("QT_Sheet_Footer", back, {}), "&L&F &A&RPrinted &T");
    }
}

// Margins and header and footer margins on a new sheet differ between XLSX and XLS; the zoom, fit,
// print area and split defaults are the same in both.
TEST_F(SheetPageView, DefaultsFollowTheWorkbookFormat) {
    struct Default {
        const char* getter;
        const char* xlsx;
        const char* xls;
    };
    const Default defaults[] = {
        {"QT_Sheet_MarginLeft", "0.7", "0.75"},
        {"QT_Sheet_MarginTop", "0.75", "1"},
        {"QT_Sheet_HeaderMargin", "0.3", "0.5"},
        {"QT_Sheet_FooterMargin", "0.3", "0.5"},
        {"QT_Sheet_PrintZoom", "100", "100"},
        {"QT_Sheet_Zoom", "100", "100"},
        {"QT_Sheet_DisplayGridlines", "1", "1"},
        {"QT_Sheet_GetPrintFit", "0\r1\r1", "0\r1\r1"},
        {"QT_Sheet_PrintArea", "0\r0\r0\r0\r0", "0\r0\r0\r0\r0"},
        {"QT_Sheet_SplitInfo", "0\r0\r0", "0\r0\r0"},
    };
    for (const bool xlsx : {true, false}) {
        double sheet = 0;
        BookWithSheets(xlsx, &sheet);
        for (const Default& each : defaults) {
            EXPECT_EQ(Read(each.getter, sheet, {}), xlsx ? each.xlsx : each.xls) << each.getter;
            // Reading a default must not leave an error behind.
            EXPECT_EQ(LastError().code, 0) << each.getter;
        }
    }
}

struct Refusal {
    const char* setter;
    std::vector<Arg> args;
    const char* getter;  // reads what the refusal must leave unchanged
    std::vector<Arg> getterArgs;
};

TEST_F(SheetPageView, RefusedValuesGiveCodeOneWithAMessageAndChangeNothing) {
    // NaN and infinity check that margins refuse values that are not finite, not only negative
    // ones.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row passes a value just outside what the setter takes, such as zoom 0 and 401, print
    // zoom 9, a header of 256 characters, or a sheet name of 32 characters. "front" is refused
    // because it clashes, ignoring case, with the existing "Front".
    const std::vector<Refusal> refusals = {
        {"QT_Sheet_SetZoom", {0.0}, "QT_Sheet_Zoom", {}},
        {"QT_Sheet_SetZoom", {401.0}, "QT_Sheet_Zoom", {}},
        {"QT_Sheet_SetPrintZoom", {9.0}, "QT_Sheet_PrintZoom", {}},
        {"QT_Sheet_SetPrintZoom", {401.0}, "QT_Sheet_PrintZoom", {}},
        {"QT_Sheet_SetMarginLeft", {-0.5}, "QT_Sheet_MarginLeft", {}},
        {"QT_Sheet_SetMarginTop", {nan}, "QT_Sheet_MarginTop", {}},
        {"QT_Sheet_SetMarginBottom", {std::numeric_limits<double>::infinity()}, "QT_Sheet_MarginBottom", {}},
        {"QT_Sheet_SetPaper", {48.0}, "QT_Sheet_Paper", {}},
        {"QT_Sheet_SetPaper", {119.0}, "QT_Sheet_Paper", {}},
        {"QT_Sheet_SetPaper", {-1.0}, "QT_Sheet_Paper", {}},
        {"QT_Sheet_SetHeader", {std::string(256, 'h')}, "QT_Sheet_Header", {}},
        {"QT_Sheet_SetFooter", {std::string("&CFine"), -1.0}, "QT_Sheet_Footer", {}},
        {"QT_Sheet_SetPrintFit", {-1.0, 1.0}, "QT_Sheet_GetPrintFit", {}},
        {"QT_Sheet_SetHorPageBreak", {2000000.0}, "QT_Sheet_GetHorPageBreakSize", {}},
        {"QT_Sheet_SetPrintArea", {5.0, 2.0, 0.0, 1.0}, "QT_Sheet_PrintArea", {}},
        {"QT_Sheet_Split", {-1.0, 2.0}, "QT_Sheet_SplitInfo", {}},
        {"QT_Sheet_SetTopLeftView", {0.0, 20000.0}, "QT_Sheet_GetTopLeftView", {}},
        {"QT_Sheet_SetName", {std::string("Back/Up")}, "QT_Sheet_Name", {}},
        {"QT_Sheet_SetName", {std::string("")}, "QT_Sheet_Name", {}},
        {"QT_Sheet_SetName", {std::string("front")}, "QT_Sheet_Name", {}},
        {"QT_Sheet_SetName", {std::string(32, 'n')}, "QT_Sheet_Name", {}},
        {"QT_Sheet_SetHidden", {3.0}, "QT_Sheet_Hidden", {}},
        {"QT_Sheet_SetTabColor", {0.0, 256.0, 0.0}, "QT_Sheet_Name", {}},
        {"QT_Sheet_SetTabColor", {-1.0, 0.0}, "QT_Sheet_Name", {}},
        {"QT_Sheet_SetTabColor", {117440512.0}, "QT_Sheet_Name", {}},
    };
    for (const bool xlsx : {true, false}) {
        double sheet = 0;
        const double book = BookWithSheets(xlsx, &sheet);
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(std::string(refusal.setter) + (xlsx ? " XLSX" : " XLS"));
            // The value is read before the refusal, so the check compares against whatever the
            // sheet held, not against a default.
            const std::string before = Read(refusal.getter, sheet, refusal.getterArgs);
            const LastErrorSeen seen = Fails(refusal.setter, Args(sheet, refusal.args));
            EXPECT_EQ(seen.code, 1);
            EXPECT_FALSE(seen.message.empty());
            // The message from the last error must be the same text that QT_Book_ErrorMessage
            // gives for the book.
            EXPECT_EQ(seen.message, OkText("QT_Book_ErrorMessage", {Num(book)}));
            EXPECT_EQ(Read(refusal.getter, sheet, refusal.getterArgs), before);
        }
    }
}

TEST_F(SheetPageView, TheLastVisibleSheetStaysVisibleAndTheActiveTabLeavesAHiddenSheet) {
    double back = 0;
    const double book = BookWithSheets(true, &back);
    const double front = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
    // Back is made the active tab, so hiding it must move the active tab away.
    Ok("QT_Book_SetActiveSheet", {Num(book), Num(1)});
    // With no state argument, SetHidden hides the sheet and returns 1.
    EXPECT_EQ(OkNumber("QT_Sheet_SetHidden", {Num(back)}), 1);
    EXPECT_EQ(OkNumber("QT_Book_ActiveSheet", {Num(book)}), 0);
    // Back is hidden and Front is the only visible sheet left, so hiding Front is refused and
    // Front stays visible.
    const LastErrorSeen seen = Fails("QT_Sheet_SetHidden", {Num(front), Num(1)});
    EXPECT_EQ(seen.code, 1);
    EXPECT_NE(seen.message.find("visible"), std::string::npos) << seen.message;
    EXPECT_EQ(OkNumber("QT_Sheet_Hidden", {Num(front)}), 0);
    // Once Back is visible again, Front can be hidden.
    EXPECT_EQ(OkNumber("QT_Sheet_SetHidden", {Num(back), Num(0)}), 1);
    EXPECT_EQ(OkNumber("QT_Sheet_SetHidden", {Num(front), Num(1)}), 1);
}

TEST_F(SheetPageView, RenamingASheetRenamesItInTheFormulasOfEverySheet) {
    double back = 0;
    const double book = BookWithSheets(true, &back);
    const double front = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
    Ok("QT_Sheet_WriteFormula", {Num(front), Num(0), Num(0), Txt("Back!B2*2+SUM(Back!A1:A3)")});
    Ok("QT_Sheet_WriteFormula", {Num(back), Num(0), Num(0), Txt("Front!A1")});
    // The new name contains a space, so every reference to it must be quoted as 'Year 2024'!.
    Ok("QT_Sheet_SetName", {Num(back), Txt("Year 2024")});
    // The formula is the first value of ReadFormula's list.
    const auto formula = [&](double sheet) {
        const std::string list = OkText("QT_Sheet_ReadFormula", {Num(sheet), Num(0), Num(0)});
        // If the list has no '\r', find returns npos and substr returns the whole text.
        return list.substr(0, list.find('\r'));
    };
    // Both references in Front's formula are renamed, the one inside SUM included; Back's
    // reference to Front is left as it was.
    EXPECT_EQ(formula(front), "'Year 2024'!B2*2+SUM('Year 2024'!A1:A3)");
    EXPECT_EQ(formula(back), "Front!A1");
}

TEST_F(SheetPageView, TabColorTakesAColourWithOneValueAndComponentsWithMore) {
    double sheet = 0;
    const double book = BookWithSheets(true, &sheet);
    const double front = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
    // With one value the tab colour is an indexed colour (indexed:10). With two values they are
    // components, the missing third counts as 0, and (10,0,0) becomes rgb FF0A0000: alpha FF, then
    // 10 as 0A.
    EXPECT_TRUE(IsUntouched(Ok("QT_Sheet_SetTabColor", {Num(front), Num(10)})));
    EXPECT_TRUE(IsUntouched(Ok("QT_Sheet_SetTabColor", {Num(sheet), Num(10), Num(0)})));
    const std::string path = ScratchPath("tabs.xlsx");
    EXPECT_EQ(OkNumber("QT_Book_Save", {Num(book), Txt(path)}), 1);
    const std::string peer = PeerOutput(path, "");
    EXPECT_NE(peer.find("Front\ttabColor\tindexed:10\n"), std::string::npos) << peer;
    EXPECT_NE(peer.find("Back\ttabColor\trgb:FF0A0000\n"), std::string::npos) << peer;
}

TEST_F(SheetPageView, ProtectionKeepsOnlyTheHashAndOpenpyxlReadsEverySetting) {
    double sheet = 0;
    const double book = BookWithSheets(true, &sheet);
    const double front = OkNumber("QT_Book_GetSheet", {Num(book), Num(0)});
    // SetName is skipped so the peer's lines still say "Back", and SetProtect is skipped so
    // protection can be set below with its own flags.
    for (const Setting& setting : Settings()) {
        if (std::string(setting.setter) == "QT_Sheet_SetName" ||
            std::string(setting.setter) == "QT_Sheet_SetProtect")
            continue;
        Ok(setting.setter, Args(sheet, setting.args));
    }
    const std::string& password = RunPassword();
    Ok("QT_Sheet_SetProtect", {Num(sheet), Num(1), Txt(password), Num(1024 + 16384 + 4)});
    // Front is protected with an empty password, and the peer reports algorithm None for it, so no
    // hash is written.
    Ok("QT_Sheet_SetProtect", {Num(front), Num(1), Txt(""), Num(-1)});
    // The password must not appear in the last error's message.
    EXPECT_EQ(LastError().message.find(password), std::string::npos);
    // Components (0,128,255) become rgb FF0080FF.
    Ok("QT_Sheet_SetTabColor", {Num(sheet), Num(0), Num(128), Num(255)});
    const std::string path = ScratchPath("peer.xlsx");
    EXPECT_EQ(OkNumber("QT_Book_Save", {Num(book), Txt(path)}), 1);

    // The password reaches the peer only through its environment, so the peer can check the stored
    // hash (hashMatches 1).
    const std::string peer = PeerOutput(path, "Back\t" + password + "\n");
    // Traced from the settings: margins are left, right, top, bottom, header and footer; view "C6"
    // is TopLeftView (5,2) as zero-based row and column; Split (3,1) freezes 3 rows and 1 column
    // at B4; PrintArea (0,99,0,5) becomes $A$1:$F$100; repeat rows (0,1) become $1:$2.
    const char* const expected[] = {
        "Back\tstate\tveryHidden",
        "Back\tmargins\t1.25 0.4 1.5 0.2 0.5 0.45",
        "Back\torientation\tlandscape",
        "Back\tpaper\t9",
        "Back\tscale\t75",
        "Back\tfit\t1 2 0",
        "Back\theader\tPage &P of &N",
        "Back\tprint\t1 1 1 1",
        "Back\trowBreaks\t4 12",
        "Back\tcolBreaks\t3",
        "Back\tprintArea\t['$A$1:$F$100']",
        "Back\tprintTitleRows\t$1:$2",
        "Back\tprintTitleCols\t$A:$C",
        "Back\tview\t0 150 1 C6",
        "Back\tpane\tfrozen 1.0 3.0 B4",
        "Back\ttabColor\trgb:FF0080FF",
        "Back\tprotected\t1",
        "Back\tlocks\tobjects scenarios formatColumns formatRows insertColumns insertRows insertHyperlinks "
        "deleteColumns deleteRows sort autoFilter pivotTables",
        "Back\talgorithm\tSHA-512",
        "Back\thashMatches\t1",
        "Back\tsaltBytes\t16",
        "Back\tspinCount\t100000",
        "Front\tstate\tvisible",
        "Front\tprotected\t1",
        "Front\tlocks\tobjects scenarios formatCells formatColumns formatRows insertColumns insertRows "
        "insertHyperlinks deleteColumns deleteRows sort autoFilter pivotTables",
        "Front\talgorithm\tNone",
    };
    for (const char* line : expected)
        EXPECT_NE(peer.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_EQ(peer.find("LEAK"), std::string::npos) << peer;

    // A loaded hash is written back unchanged, and the sheet stays protected.
    const double loaded = SavedAndLoaded(book, ScratchPath("first.xlsx"));
    const std::string again = ScratchPath("again.xlsx");
    EXPECT_EQ(OkNumber("QT_Book_Save", {Num(loaded), Txt(again)}), 1);
    const std::string peerAgain = PeerOutput(again, "Back\t" + password + "\n");
    // The hash kept from the load still matches the password of this run.
    EXPECT_NE(peerAgain.find("Back\thashMatches\t1\n"), std::string::npos) << peerAgain;
}

}  // namespace
}  // namespace hqtest
