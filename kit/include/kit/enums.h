// Enumerations of the spreadsheet kit. Their numeric values are the values the plug-in's QT_k_
// constants hand to calculations, so a number read from a calculation can be cast to the enumeration
// unchanged (every enumeration here has the fixed underlying type int32_t, so any 32-bit value is a
// valid value of the type; the kit itself checks ranges where it must).
#pragma once

#include <cstdint>

namespace kit {

// Palette colours. In RGB mode a colour value is a packed RGB value instead (see IBookT::ColorPack).
enum class Color : int32_t {
    Black = 8,
    White = 9,
    Red = 10,
    Brightgreen = 11,
    Blue = 12,
    Yellow = 13,
    Pink = 14,
    Turquoise = 15,
    Darkred = 16,
    Green = 17,
    Darkblue = 18,
    Darkyellow = 19,
    Violet = 20,
    Teal = 21,
    Gray25 = 22,
    Gray50 = 23,
    PeriwinkleCf = 24,
    PlumCf = 25,
    IvoryCf = 26,
    LightturquoiseCf = 27,
    DarkpurpleCf = 28,
    CoralCf = 29,
    OceanblueCf = 30,
    IceblueCf = 31,
    DarkblueCl = 32,
    PinkCl = 33,
    YellowCl = 34,
    TurquoiseCl = 35,
    VioletCl = 36,
    DarkredCl = 37,
    TealCl = 38,
    BlueCl = 39,
    Skyblue = 40,
    Lightturquoise = 41,
    Lightgreen = 42,
    Lightyellow = 43,
    Paleblue = 44,
    Rose = 45,
    Lavender = 46,
    Tan = 47,
    Lightblue = 48,
    Aqua = 49,
    Lime = 50,
    Gold = 51,
    Lightorange = 52,
    Orange = 53,
    Bluegray = 54,
    Gray40 = 55,
    Darkteal = 56,
    Seagreen = 57,
    Darkgreen = 58,
    Olivegreen = 59,
    Brown = 60,
    Plum = 61,
    Indigo = 62,
    Gray80 = 63,
    DefaultForeground = 64,
    DefaultBackground = 65,
    Tooltip = 81,
    Auto = 32767,
};

// Built-in number format ids. Custom number formats get ids of their own (IBookT::AddCustomNumFormat).
enum class NumFormat : int32_t {
    General = 0,
    Number = 1,
    NumberD2 = 2,
    NumberSep = 3,
    NumberSepD2 = 4,
    CurrencyNegbra = 5,
    CurrencyNegbrared = 6,
    CurrencyD2Negbra = 7,
    CurrencyD2Negbrared = 8,
    Percent = 9,
    PercentD2 = 10,
    ScientificD2 = 11,
    FractionOnedig = 12,
    FractionTwodig = 13,
    Date = 14,
    CustomDMonYy = 15,
    CustomDMon = 16,
    CustomMonYy = 17,
    CustomHmmAm = 18,
    CustomHmmssAm = 19,
    CustomHmm = 20,
    CustomHmmss = 21,
    CustomMdyyyyHmm = 22,
    NumberSepNegbra = 37,
    NumberSepNegbrared = 38,
    NumberD2SepNegbra = 39,
    NumberD2SepNegbrared = 40,
    Account = 41,
    Accountcur = 42,
    AccountD2 = 43,
    AccountD2Cur = 44,
    CustomMmss = 45,
    CustomH0mmss = 46,
    CustomMmss0 = 47,
    Custom000p0ePlus0 = 48,
    Text = 49,
};

enum class AlignH : int32_t { General, Left, Center, Right, Fill, Justify, Merge, Distributed };

enum class AlignV : int32_t { Top, Center, Bottom, Justify, Distributed };

enum class BorderStyle : int32_t {
    None,
    Thin,
    Medium,
    Dashed,
    Dotted,
    Thick,
    Double,
    Hair,
    MediumDashed,
    DashDot,
    MediumDashDot,
    DashDotDot,
    MediumDashDotDot,
    SlantDashDot,
};

// Which diagonals of a cell are drawn.
enum class BorderDiagonal : int32_t { None, Down, Up, Both };

enum class FillPattern : int32_t {
    None,
    Solid,
    Gray50,
    Gray75,
    Gray25,
    HorStripe,
    VerStripe,
    RevDiagStripe,
    DiagStripe,
    DiagCrossHatch,
    ThickDiagCrossHatch,
    ThinHorStripe,
    ThinVerStripe,
    ThinRevDiagStripe,
    ThinDiagStripe,
    ThinHorCrossHatch,
    ThinDiagCrossHatch,
    Gray12P5,
    Gray6P25,
};

// Text rotation of a format: 0 to 90 degrees counter-clockwise, 91 to 180 for -1 to -90 degrees,
// and 255 for letters stacked vertically.
namespace rotation {
inline constexpr int32_t kMaxCounterClockwise = 90;
inline constexpr int32_t kMaxClockwise = 180;
inline constexpr int32_t kVertical = 255;
}  // namespace rotation

enum class Script : int32_t { Normal, Super, Sub };

enum class Underline : int32_t { None = 0, Single = 1, Double = 2, SingleAcc = 33, DoubleAcc = 34 };

enum class Paper : int32_t {
    Default = 0,
    Letter = 1,
    Lettersmall = 2,
    Tabloid = 3,
    Ledger = 4,
    Legal = 5,
    Statement = 6,
    Executive = 7,
    A3 = 8,
    A4 = 9,
    A4small = 10,
    A5 = 11,
    B4 = 12,
    B5 = 13,
    Folio = 14,
    Quatro = 15,
    Paper10x14 = 16,
    Paper10x17 = 17,
    Note = 18,
    Envelope9 = 19,
    Envelope10 = 20,
    Envelope11 = 21,
    Envelope12 = 22,
    Envelope14 = 23,
    CSize = 24,
    DSize = 25,
    ESize = 26,
    EnvelopeDl = 27,
    EnvelopeC5 = 28,
    EnvelopeC3 = 29,
    EnvelopeC4 = 30,
    EnvelopeC6 = 31,
    EnvelopeC65 = 32,
    EnvelopeB4 = 33,
    EnvelopeB5 = 34,
    EnvelopeB6 = 35,
    Envelope = 36,
    EnvelopeMonarch = 37,
    UsEnvelope = 38,
    Fanfold = 39,
    GermanStdFanfold = 40,
    GermanLegalFanfold = 41,
    B4Iso = 42,
    JapanesePostcard = 43,
    Paper9x11 = 44,
    Paper10x11 = 45,
    Paper15x11 = 46,
    EnvelopeInvite = 47,
    UsLetterExtra = 50,
    UsLegalExtra = 51,
    UsTabloidExtra = 52,
    A4Extra = 53,
    LetterTransverse = 54,
    A4Transverse = 55,
    LetterExtraTransverse = 56,
    Supera = 57,
    Superb = 58,
    UsLetterPlus = 59,
    A4Plus = 60,
    A5Transverse = 61,
    B5Transverse = 62,
    A3Extra = 63,
    A5Extra = 64,
    B5Extra = 65,
    A2 = 66,
    A3Transverse = 67,
    A3ExtraTransverse = 68,
    JapaneseDoublePostcard = 69,
    A6 = 70,
    JapaneseEnvelopeKaku2 = 71,
    JapaneseEnvelopeKaku3 = 72,
    JapaneseEnvelopeChou3 = 73,
    JapaneseEnvelopeChou4 = 74,
    LetterRotated = 75,
    A3Rotated = 76,
    A4Rotated = 77,
    A5Rotated = 78,
    B4Rotated = 79,
    B5Rotated = 80,
    JapanesePostcardRotated = 81,
    DoubleJapanesePostcardRotated = 82,
    A6Rotated = 83,
    JapaneseEnvelopeKaku2Rotated = 84,
    JapaneseEnvelopeKaku3Rotated = 85,
    JapaneseEnvelopeChou3Rotated = 86,
    JapaneseEnvelopeChou4Rotated = 87,
    B6 = 88,
    B6Rotated = 89,
    Paper12x11 = 90,
    JapaneseEnvelopeYou4 = 91,
    JapaneseEnvelopeYou4Rotated = 92,
    Prc16k = 93,
    Prc32k = 94,
    Prc32kBig = 95,
    PrcEnvelope1 = 96,
    PrcEnvelope2 = 97,
    PrcEnvelope3 = 98,
    PrcEnvelope4 = 99,
    PrcEnvelope5 = 100,
    PrcEnvelope6 = 101,
    PrcEnvelope7 = 102,
    PrcEnvelope8 = 103,
    PrcEnvelope9 = 104,
    PrcEnvelope10 = 105,
    Prc16kRotated = 106,
    Prc32kRotated = 107,
    Prc32kbigRotated = 108,
    PrcEnvelope1Rotated = 109,
    PrcEnvelope2Rotated = 110,
    PrcEnvelope3Rotated = 111,
    PrcEnvelope4Rotated = 112,
    PrcEnvelope5Rotated = 113,
    PrcEnvelope6Rotated = 114,
    PrcEnvelope7Rotated = 115,
    PrcEnvelope8Rotated = 116,
    PrcEnvelope9Rotated = 117,
    PrcEnvelope10Rotated = 118,
};

enum class SheetType : int32_t { Sheet, Chart, Unknown };

enum class CellType : int32_t { Empty, Number, String, Boolean, Blank, Error };

// Error values a cell can hold; NoError is what a cell without an error value reports.
enum class ErrorType : int32_t {
    Null = 0,
    Div0 = 7,
    Value = 15,
    Ref = 23,
    Name = 29,
    Num = 36,
    NA = 42,
    NoError = 255,
};

enum class PictureType : int32_t {
    Png = 0,
    Jpeg = 1,
    Wmf = 3,
    Dib = 4,
    Emf = 5,
    Pict = 6,
    Tiff = 7,
    Error = 255
};

enum class SheetState : int32_t { Visible, Hidden, VeryHidden };

// Scope of a named range: a sheet index, or one of these.
enum class Scope : int32_t { Undefined = -2, Workbook = -1 };

// How a picture moves and sizes with the cells under it.
enum class Position : int32_t { MoveAndSize, OnlyMove, Absolute };

enum class FilterType : int32_t { Value, Top10, Custom, Dynamic, Color, Icon, Ext, NotSet };

enum class Operator : int32_t { Equal, GreaterThan, GreaterThanOrEqual, LessThan, LessThanOrEqual, NotEqual };

// Sheet protection: Default and All, or a sum of the flags from Objects on that the protection allows.
enum class Protection : int32_t {
    Default = -1,
    All = 0,
    Objects = 1,
    Scenarios = 2,
    FormatCells = 4,
    FormatColumns = 8,
    FormatRows = 16,
    InsertColumns = 32,
    InsertRows = 64,
    InsertHyperlinks = 128,
    DeleteColumns = 256,
    DeleteRows = 512,
    SelLockedCells = 1024,
    Sort = 2048,
    AutoFilter = 4096,
    PivotTables = 8192,
    SelUnlockedCells = 16384,
};

// Ignored-error flags; a value is a sum of them.
enum class IgnoredError : int32_t {
    EvalError = 1,
    EmptyCellRef = 2,
    NumberStoredAsText = 4,
    InconsistRange = 8,
    InconsistFmla = 16,
    TwoDigTextYear = 32,
    UnlockFmla = 64,
    DataValidation = 128,
};

enum class ValidationType : int32_t { None, Whole, Decimal, List, Date, Time, TextLength, Custom };

enum class ValidationOp : int32_t {
    Between,
    NotBetween,
    Equal,
    NotEqual,
    LessThan,
    LessThanOrEqual,
    GreaterThan,
    GreaterThanOrEqual,
};

enum class ValidationErrStyle : int32_t { Stop, Warning, Information };

}  // namespace kit
