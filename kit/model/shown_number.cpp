/*
 * Turns a number and a spreadsheet number-format code into the text a cell shows. ShownNumber
 * splits the code at its semicolons, picks the section for the value's sign or for zero, and
 * Tokenize turns that section into placeholder, literal and date tokens. If any token is a date or
 * time part, ShownDate unpacks the value with UnpackDate for the given date system and spells each
 * part out. Otherwise ShownInSection reads the placeholders, scales for percent signs and trailing
 * commas, formats the magnitude as General, a fraction, scientific or fixed text, and places it
 * among the section's literals.
 */
#include "model/shown_number.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

namespace {

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

// Compares ASCII letters without case; at must not exceed text.size(), since text.size() - at is
// unsigned and would wrap.
bool StartsWithIgnoringCase(std::u16string_view text, size_t at, std::u16string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[at + i]) != Lower(prefix[i])) return false;
    return true;
}

// Widens each byte to one UTF-16 unit, so it suits only the ASCII text that snprintf and the name
// tables give.
std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return out;
}

// Zero-pads to width digits, with width held between 1 and 20: Padded(7, 2) gives "07", and
// Padded(123, 2) keeps all three digits.
std::u16string Padded(long long number, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width < 1 ? 1 : (width > 20 ? 20 : width), number);
    return Ascii(buffer);
}

// ---- Sections and tokens ----

std::vector<std::u16string_view> SplitSections(std::u16string_view code) {
    // Splits at each semicolon outside quotes and brackets that does not follow a backslash,
    // underscore or asterisk; "0;-0;\"a;b\"" gives three sections. At least one section always
    // comes back, even for an empty code, so callers may read sections[0].
    std::vector<std::u16string_view> sections;
    size_t start = 0;
    bool quoted = false;
    bool bracketed = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char16_t c = code[i];
        if (quoted) {
            quoted = c != u'"';
        } else if (bracketed) {
            bracketed = c != u']';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracketed = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // the next character belongs to this one
        } else if (c == u';') {
            sections.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(code.substr(start));
    return sections;
}

enum class Kind { Literal, Digit, Point, Comma, Percent, Exponent, Slash, DatePart, Elapsed, AmPm, General };

struct Token {
    explicit Token(Kind k, std::u16string t = {}, char16_t s = 0, int n = 0)
        : kind(k), text(std::move(t)), symbol(s), count(n) {}

    Kind kind;
    std::u16string text;  // Literal: the text; AmPm: "AM/PM" or "A/P"
    char16_t symbol;      // Digit: 0 # ?; Exponent: + or -; DatePart and Elapsed: y m d h s
    int count;            // DatePart and Elapsed: how many letters
};

// Merges adjacent literal text into one token, so quoted text, escaped characters and plain
// characters that follow each other form a single Literal.
void AddLiteral(std::vector<Token>& tokens, std::u16string_view text) {
    if (!tokens.empty() && tokens.back().kind == Kind::Literal) {
        tokens.back().text += text;
    } else {
        tokens.emplace_back(Kind::Literal, std::u16string(text));
    }
}

// [h], [mm], [ss]: elapsed time; [$text-locale]: a currency text; anything else (colours, conditions,
// locales) shows nothing.
void AddBracket(std::vector<Token>& tokens, std::u16string_view inside) {
    // A bracket made of one repeated h, m or s letter, in either case, is elapsed time whose count
    // is its length, so [hh] pads hours to two digits.
    if (!inside.empty() && inside.find_first_not_of(inside[0]) == std::u16string_view::npos) {
        const char16_t letter = Lower(inside[0]);
        if (letter == u'h' || letter == u'm' || letter == u's') {
            tokens.emplace_back(Kind::Elapsed, std::u16string(), letter, static_cast<int>(inside.size()));
            return;
        }
    }
    // A currency bracket's text runs from after "$" to before the first dash, so "[$kr-xx]" adds
    // the literal kr; with no dash the rest of the bracket is used.
    if (!inside.empty() && inside[0] == u'$') {
        const size_t dash = inside.find(u'-');
        AddLiteral(tokens, inside.substr(1, dash == std::u16string_view::npos ? dash : dash - 1));
    }
}

std::vector<Token> Tokenize(std::u16string_view section) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < section.size(); ++i) {
        const char16_t c = section[i];
        const char16_t lower = Lower(c);
        if (c == u'"') {
            const size_t end = section.find(u'"', i + 1);
            // With no closing quote the length passed is npos, so the literal runs to the
            // section's end and the loop stops.
            AddLiteral(tokens, section.substr(i + 1, end == std::u16string_view::npos ? end : end - i - 1));
            if (end == std::u16string_view::npos) break;
            i = end;
        } else if (c == u'\\' || c == u'_') {
            // The next character becomes literal text; a backslash or underscore at the very end
            // adds nothing.
            if (i + 1 < section.size()) AddLiteral(tokens, section.substr(++i, 1));
        } else if (c == u'*') {
            // An asterisk and the fill character after it show nothing.
            ++i;
        } else if (c == u'[') {
            const size_t end = section.find(u']', i + 1);
            // An unclosed bracket drops the rest of the section.
            if (end == std::u16string_view::npos) break;
            AddBracket(tokens, section.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == u'0' || c == u'#' || c == u'?') {
            tokens.emplace_back(Kind::Digit, std::u16string(), c);
        } else if (c == u'.') {
            tokens.emplace_back(Kind::Point);
        } else if (c == u',') {
            tokens.emplace_back(Kind::Comma);
        } else if (c == u'%') {
            tokens.emplace_back(Kind::Percent);
        } else if (c == u'/') {
            tokens.emplace_back(Kind::Slash);
        } else if (lower == u'e' && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            // e or E is an exponent only when + or - follows, and that sign becomes the token's
            // symbol; a lone e falls through to literal text.
            tokens.emplace_back(Kind::Exponent, std::u16string(), section[++i]);
        } else if (StartsWithIgnoringCase(section, i, u"General")) {
            tokens.emplace_back(Kind::General);
            // The index skips the rest of the word and the loop's ++i its last letter: 6 plus 1
            // for the seven letters of General.
            i += 6;
        } else if (StartsWithIgnoringCase(section, i, u"AM/PM")) {
            tokens.emplace_back(Kind::AmPm, u"AM/PM");
            i += 4;
        } else if (StartsWithIgnoringCase(section, i, u"A/P")) {
            tokens.emplace_back(Kind::AmPm, u"A/P");
            i += 2;
        } else if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's') {
            // A run of the same date letter, in any mix of case, becomes one DatePart whose count
            // is the run's length: "yyyy" gives y with count 4.
            size_t end = i + 1;
            while (end < section.size() && Lower(section[end]) == lower) ++end;
            tokens.emplace_back(Kind::DatePart, std::u16string(), lower, static_cast<int>(end - i));
            i = end - 1;
        } else if (c == u'@') {
            tokens.emplace_back(Kind::General);  // the text placeholder shows a number as General does
        } else {
            AddLiteral(tokens, section.substr(i, 1));
        }
    }
    return tokens;
}

// ---- Dates and times ----

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
// Indexed by the weekday ShownDate computes, with Sunday at 0.
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

bool IsTimeLetter(const Token& token, char16_t letter) {
    return (token.kind == Kind::DatePart || token.kind == Kind::Elapsed) && token.symbol == letter;
}

// Whether the m at `index` means minutes: right after an hour or right before a second (literals
// between them do not count).
bool IsMinutes(const std::vector<Token>& tokens, size_t index) {
    // In "h:mm" the ':' literal is skipped and the m follows an hour; in "mm/dd" the slash is a
    // Slash token, not a literal, so the forward search stops there and m means month.
    for (size_t i = index; i-- > 0;) {
        if (tokens[i].kind == Kind::Literal) continue;
        if (IsTimeLetter(tokens[i], u'h')) return true;
        break;
    }
    for (size_t i = index + 1; i < tokens.size(); ++i) {
        if (tokens[i].kind == Kind::Literal) continue;
        return IsTimeLetter(tokens[i], u's');
    }
    return false;
}

std::u16string ShownDate(double value, const std::vector<Token>& tokens, DateSystem system) {
    std::string error;
    // A value UnpackDate refuses yields empty text; the error message is not used.
    std::optional<DateParts> parts = UnpackDate(system, value, &error);
    if (!parts) return {};  // spreadsheet programs fill such a cell with #, whatever its width
    bool twelveHours = false;
    // Any AM/PM or A/P token anywhere in the section puts every hour on the 12-hour clock.
    for (const Token& token : tokens) twelveHours = twelveHours || token.kind == Kind::AmPm;
    const long long days = static_cast<long long>(std::floor(value));
    // The offset added to the whole days depends on the date system; from ShownNumber the value is
    // never negative, so the remainder falls in 0 to 6.
    const int weekday = static_cast<int>((days + (system == DateSystem::k1900 ? 6 : 5)) % 7);

    std::u16string out;
    bool afterSeconds = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        const int n = token.count;
        switch (token.kind) {
            case Kind::DatePart:
                switch (token.symbol) {
                    case u'y':
                        // One or two y letters show the year's last two digits, three or more the
                        // full year: 1999 under "yy" shows 99.
                        out += n <= 2 ? Padded(parts->year % 100, 2) : Padded(parts->year, 4);
                        break;
                    case u'm':
                        // m is minutes only by its neighbours; otherwise m and mm give the month
                        // number, mmm the short name, mmmm the full name and five or more the
                        // first letter.
                        if (IsMinutes(tokens, i)) {
                            out += Padded(parts->minute, n >= 2 ? 2 : 1);
                        } else if (n <= 2) {
                            out += Padded(parts->month, n);
                        } else {
                            const std::u16string name = Ascii(kMonths[static_cast<size_t>(parts->month - 1)]);
                            out += n == 3 ? name.substr(0, 3) : n == 4 ? name : name.substr(0, 1);
                        }
                        break;
                    case u'd':
                        if (n <= 2) {
                            out += Padded(parts->day, n);
                        } else {
                            const std::u16string name = Ascii(kDays[static_cast<size_t>(weekday)]);
                            // ddd gives the first three letters of the weekday and dddd or longer
                            // the whole name.
                            out += n == 3 ? name.substr(0, 3) : name;
                        }
                        break;
                    case u'h': {
                        int hour = parts->hour;
                        // On the 12-hour clock hour 0 shows as 12 and hour 13 as 1.
                        if (twelveHours) hour = hour % 12 == 0 ? 12 : hour % 12;
                        out += Padded(hour, n >= 2 ? 2 : 1);
                        break;
                    }
                    case u's':
                        out += Padded(parts->second, n >= 2 ? 2 : 1);
                        break;
                }
                afterSeconds = token.symbol == u's';
                break;
            case Kind::Elapsed: {
                const double perDay = token.symbol == u'h' ? 24 : token.symbol == u'm' ? 1440 : 86400;
                // Elapsed units count the whole value, not just the time of day: 1.5 days under
                // [h] shows 36, padded to the bracket's letter count.
                out += Padded(static_cast<long long>(std::floor(value * perDay)), n);
                afterSeconds = token.symbol == u's';
                break;
            }
            case Kind::AmPm: {
                const bool pm = parts->hour >= 12;
                out += token.text == u"A/P" ? (pm ? u"P" : u"A") : (pm ? u"PM" : u"AM");
                break;
            }
            case Kind::Point:
                out += u'.';
                // Only after a seconds token does a point start fractional seconds; its digit
                // placeholders are consumed here, so "ss.00" with 250 milliseconds shows "25", cut
                // rather than rounded, and digits past the third show 0.
                if (afterSeconds) {
                    // Fractions of a second: the placeholders that follow take the milliseconds' digits.
                    const std::u16string msec = Padded(parts->msec, 3);
                    size_t digits = 0;
                    while (i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Digit) {
                        out += digits < msec.size() ? msec[digits] : u'0';
                        ++digits;
                        ++i;
                    }
                }
                break;
            case Kind::Digit:
                out += u'0';
                break;
            case Kind::Comma:
                out += u',';
                break;
            case Kind::Percent:
                out += u'%';
                break;
            case Kind::Slash:
                out += u'/';
                break;
            case Kind::Exponent:
                out += u'E';
                out += token.symbol;
                break;
            case Kind::Literal:
                out += token.text;
                break;
            case Kind::General:
                break;
        }
    }
    return out;
}

// ---- Numbers ----

bool IsNumberToken(Kind kind) {
    // These tokens make up the number's span in ShownInSection; percent signs and literals stay
    // outside it.
    return kind == Kind::Digit || kind == Kind::Point || kind == Kind::Comma || kind == Kind::Exponent ||
           kind == Kind::Slash;
}

// The digits of a number's placeholders: before the point, after it, in the exponent, and around a
// fraction's slash.
struct Placeholders {
    // integer and decimal hold the placeholder symbols themselves: "#,##0.0#" gives integer "###0"
    // and decimal "0#".
    std::u16string integer;
    std::u16string decimal;
    int exponentDigits = 0;
    char16_t exponentSign = 0;
    bool point = false;
    bool thousands = false;
    int scaling = 0;  // trailing commas, each dividing by 1000
    int percent = 0;
    bool fraction = false;
    bool wholeBeforeFraction = false;
    int denominatorDigits = 0;
    // A literal denominator such as the 8 in "?/8"; 0 when there is none.
    long long fixedDenominator = 0;
};

Placeholders ReadPlaceholders(const std::vector<Token>& tokens) {
    Placeholders p;
    enum class Part { Integer, Decimal, Exponent } part = Part::Integer;
    size_t lastDigit = tokens.size();
    bool slashSeen = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        switch (token.kind) {
            case Kind::Digit:
                if (slashSeen) {
                    ++p.denominatorDigits;
                } else if (part == Part::Integer) {
                    p.integer += token.symbol;
                } else if (part == Part::Decimal) {
                    p.decimal += token.symbol;
                } else {
                    ++p.exponentDigits;
                }
                lastDigit = i;
                break;
            case Kind::Point:
                // Only the first point switches to decimals; a later one is ignored.
                if (part == Part::Integer) {
                    part = Part::Decimal;
                    p.point = true;
                }
                break;
            case Kind::Exponent:
                part = Part::Exponent;
                p.exponentSign = token.symbol;
                break;
            case Kind::Percent:
                ++p.percent;
                break;
            case Kind::Slash:
                slashSeen = p.fraction = true;
                break;
            case Kind::Literal:
                // A literal starting with 1 to 9 right after the slash is a fixed denominator,
                // read digit by digit until a non-digit or until it passes 100000000: "?/16" gives
                // 16.
                if (slashSeen && p.denominatorDigits == 0 && !token.text.empty() && token.text[0] >= u'1' &&
                    token.text[0] <= u'9') {
                    for (char16_t c : token.text) {
                        if (c < u'0' || c > u'9' || p.fixedDenominator > 100000000) break;
                        p.fixedDenominator = p.fixedDenominator * 10 + (c - u'0');
                    }
                }
                // A literal after integer placeholders and before the slash marks a whole part, as
                // the space in "# ?/?" does; it is cleared at the end when the section has no
                // slash.
                if (!slashSeen && !p.integer.empty() && part == Part::Integer) p.wholeBeforeFraction = true;
                break;
            default:
                break;
        }
    }
    // A comma between integer placeholders groups thousands; commas right after the last placeholder
    // (before the point or the end) scale by 1000 each.
    bool digitBefore = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Kind::Digit) digitBefore = true;
        if (tokens[i].kind == Kind::Point || tokens[i].kind == Kind::Exponent) break;
        if (tokens[i].kind != Kind::Comma || !digitBefore) continue;
        size_t next = i + 1;
        while (next < tokens.size() && tokens[next].kind == Kind::Comma) ++next;
        if (next < tokens.size() && tokens[next].kind == Kind::Digit) {
            // "#,##0" groups thousands, since its comma lies between placeholders.
            p.thousands = true;
        }
    }
    // Commas right after the last placeholder scale: "0," divides by 1000 and "0,," by a million.
    for (size_t i = lastDigit + 1; i < tokens.size() && tokens[i].kind == Kind::Comma; ++i) ++p.scaling;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        // Commas just before the point also scale when a placeholder precedes them, as in "0,.00",
        // whose last placeholder lies after the point.
        if (tokens[i].kind == Kind::Comma && tokens[i + 1].kind == Kind::Point) {
            size_t j = i;
            while (j > 0 && tokens[j - 1].kind == Kind::Comma) --j;
            if (j > 0 && tokens[j - 1].kind == Kind::Digit) p.scaling += static_cast<int>(i - j + 1);
        }
    }
    if (!p.fraction) p.wholeBeforeFraction = false;
    return p;
}

// Rounds to that many decimals (at most 30) with printf's %f; 400 bytes hold any finite double,
// whose integer part has at most 309 digits.
std::u16string FixedText(double value, int decimals) {
    if (decimals > 30) decimals = 30;
    std::vector<char> buffer(400);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return Ascii(buffer.data());
}

// Inserts a comma before each group of three from the right: "1234567" becomes "1,234,567".
std::u16string GroupThousands(const std::u16string& digits) {
    std::u16string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

// Fills the integer placeholders: zeros pad with 0, question marks with spaces, number signs with nothing.
std::u16string IntegerText(std::u16string digits, const Placeholders& p) {
    // A lone zero integer part is cleared so # shows nothing: 0.5 under "#.00" gives ".50", while
    // "0.00" pads it back to "0.50".
    if (digits == u"0") digits.clear();
    size_t minimum = 0;
    for (char16_t c : p.integer)
        if (c != u'#') ++minimum;
    while (digits.size() < minimum) digits.insert(digits.begin(), u'0');
    if (p.thousands) digits = GroupThousands(digits);
    return digits;
}

std::u16string DecimalText(std::u16string digits, const Placeholders& p) {
    // Walks from the right while the digit is 0 and its placeholder is not 0: under # the digit is
    // dropped, otherwise it becomes a space, so 1.5 under "0.0#" prints "1.50" and trims to "1.5".
    // digits is as long as p.decimal because FixedText printed that many decimals, so digits[i]
    // and pop_back stay in step.
    for (size_t i = p.decimal.size(); i-- > 0;) {
        if (digits[i] != u'0' || p.decimal[i] == u'0') break;
        if (p.decimal[i] == u'#') {
            digits.pop_back();
        } else {
            digits[i] = u' ';
        }
    }
    return digits;
}

std::u16string FixedNumber(double value, const Placeholders& p) {
    // With no decimal placeholders the printed text has no point and is all integer part; a point
    // in the format still shows, so 3 under "0." gives "3.".
    const std::u16string text = FixedText(value, static_cast<int>(p.decimal.size()));
    const size_t point = text.find(u'.');
    std::u16string out = IntegerText(text.substr(0, point), p);
    if (p.point) out += u'.';
    if (point != std::u16string::npos) out += DecimalText(text.substr(point + 1), p);
    return out;
}

std::u16string ScientificNumber(double value, const Placeholders& p) {
    const int integerDigits = p.integer.empty() ? 1 : static_cast<int>(p.integer.size());
    int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(value)));
    // With more than one integer placeholder led by #, the exponent drops to a multiple of their
    // count: 12345 under "##0.0E+0" has exponent 4, lowered to 3, and shows "12.3E+3". Otherwise
    // the placeholders take that many leading digits: 0.00123 under "0.00E+00" shows "1.23E-03".
    if (integerDigits > 1 && p.integer[0] == u'#') {
        exponent =
            static_cast<int>(std::floor(exponent / static_cast<double>(integerDigits))) * integerDigits;
    } else {
        exponent -= integerDigits - 1;
    }
    const double mantissa = value == 0 ? 0 : value / std::pow(10.0, exponent);
    std::u16string out = FixedNumber(mantissa, p);
    out += u'E';
    // A minus always shows for a negative exponent; a plus only with E+.
    if (exponent < 0) {
        out += u'-';
    } else if (p.exponentSign == u'+') {
        out += u'+';
    }
    out += Padded(exponent < 0 ? -exponent : exponent, p.exponentDigits);
    return out;
}

std::u16string FractionNumber(double value, const Placeholders& p) {
    // The whole part is split off only when the format has one, so 1.25 under "?/?" shows "5/4"
    // and under "# ?/?" shows "1 1/4".
    const double whole = p.wholeBeforeFraction ? std::floor(value) : 0;
    const double part = value - whole;
    long long maxDenominator = 1;
    for (int i = 0; i < p.denominatorDigits && i < 4; ++i) maxDenominator *= 10;
    maxDenominator = maxDenominator > 1 ? maxDenominator - 1 : 9;
    long long bestNumerator = 0, bestDenominator = 1;
    if (p.fixedDenominator > 0) {
        bestDenominator = p.fixedDenominator;
        // A fixed denominator only rounds the numerator, without reducing: 0.3 under "?/8" gives
        // 2/8.
        bestNumerator = std::llround(part * static_cast<double>(bestDenominator));
    } else {
        // Every denominator from 1 up is tried, starting from 0/1 with the whole part as its
        // error, and only a clearly smaller error replaces the best, so ties keep the smallest
        // denominator: 0.75 under "?/?" gives 3/4.
        double bestError = part;
        for (long long d = 1; d <= maxDenominator; ++d) {
            const long long n = std::llround(part * static_cast<double>(d));
            const double error = std::fabs(part - static_cast<double>(n) / static_cast<double>(d));
            if (error < bestError - 1e-12) {
                bestError = error;
                bestNumerator = n;
                bestDenominator = d;
            }
        }
    }
    std::u16string out;
    if (whole != 0) out += FixedText(whole, 0);
    if (bestNumerator != 0) {
        if (!out.empty()) out += u' ';
        out += Padded(bestNumerator, 1) + u"/" + Padded(bestDenominator, 1);
    }
    // With both whole and numerator zero the number shows "0".
    if (out.empty()) out = u"0";
    return out;
}

std::u16string ShownInSection(double value, bool minus, const std::vector<Token>& tokens) {
    const Placeholders p = ReadPlaceholders(tokens);
    bool general = false;
    for (const Token& token : tokens) general = general || token.kind == Kind::General;

    // Each % multiplies by 100 and each scaling comma divides by 1000: 0.125 under "0.0%" becomes
    // 12.5.
    double scaled = value * std::pow(100.0, p.percent) / std::pow(1000.0, p.scaling);
    std::u16string number;
    // General comes before a slash, a slash before an exponent, and fixed-point is the fallback.
    if (general) {
        number = GeneralNumberText(scaled);
    } else if (p.fraction) {
        number = FractionNumber(scaled, p);
    } else if (p.exponentSign != 0) {
        number = ScientificNumber(scaled, p);
    } else {
        number = FixedNumber(scaled, p);
    }

    std::u16string out;
    // The minus comes ahead of any literal prefix: -5 under "\"$\"0" shows "-$5"; ShownNumber
    // leaves minus false when a negative section of its own is used.
    if (minus) out += u'-';
    size_t firstNumberToken = tokens.size(), lastNumberToken = 0, slash = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!IsNumberToken(tokens[i].kind) && tokens[i].kind != Kind::General) continue;
        if (firstNumberToken == tokens.size()) firstNumberToken = i;
        lastNumberToken = i;
        if (tokens[i].kind == Kind::Slash) slash = i;
    }
    // The whole formatted number goes in at the first number or General token; the other
    // placeholder tokens add nothing, while percent signs and literals keep their places.
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (i == firstNumberToken) {
            out += number;
        } else if (token.kind == Kind::Percent) {
            out += u'%';
        } else if (token.kind == Kind::Literal) {
            // A fraction's inner spaces and its fixed denominator are part of its number.
            const bool insideFraction = p.fraction && i > firstNumberToken && i < lastNumberToken;
            // The literal right after the slash is skipped only for a fixed denominator, which
            // FractionNumber already printed.
            const bool denominator = p.fixedDenominator > 0 && i == slash + 1;
            if (!insideFraction && !denominator) out += token.text;
        }
    }
    return out;
}

bool HasDateParts(const std::vector<Token>& tokens) {
    for (const Token& token : tokens)
        if (token.kind == Kind::DatePart || token.kind == Kind::Elapsed || token.kind == Kind::AmPm)
            return true;
    return false;
}

}  // namespace

std::u16string GeneralNumberText(double value) {
    // Zero and non-finite values give "0". From 1e11 up or below 1e-9 the magnitude prints in E
    // notation with five decimals and trailing zeros trimmed: 1.5e12 gives "1.5E+12".
    if (value == 0 || !std::isfinite(value)) return u"0";
    const double magnitude = std::fabs(value);
    char buffer[64];
    if (magnitude >= 1e11 || magnitude < 1e-9) {
        std::snprintf(buffer, sizeof buffer, "%.5E", magnitude);
        std::string text = buffer;
        const size_t e = text.find('E');
        size_t end = e;
        while (end > 0 && text[end - 1] == '0') --end;
        if (end > 0 && text[end - 1] == '.') --end;
        text = text.substr(0, end) + text.substr(e);
        return (value < 0 ? u"-" : u"") + Ascii(text.c_str());
    }
    const int integerDigits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    // Decimals are 10 minus the integer digits, one digit counted below 1: 123.456789012 prints
    // "123.4567890" and trims to "123.456789", and 0.000123 gets 9 decimals and trims to
    // "0.000123".
    const int decimals = integerDigits >= 10 ? 0 : 10 - integerDigits;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return (value < 0 ? u"-" : u"") + Ascii(text.c_str());
}

std::u16string ShownNumber(double value, std::u16string_view formatCode, DateSystem dateSystem) {
    if (!std::isfinite(value)) return {};
    if (value == 0) value = 0;  // no negative zero
    const std::vector<std::u16string_view> sections = SplitSections(formatCode);
    // One section serves every number; two split positive (with zero) from negative; three or more
    // give zero its own.
    std::u16string_view section = sections[0];
    bool minus = value < 0;
    // A negative value with a second section uses it without the automatic minus, since that
    // section carries its own signs; zero takes the third section when there is one, and a fourth
    // or later section is never chosen.
    if (value < 0 && sections.size() >= 2) {
        section = sections[1];
        minus = false;
    } else if (value == 0 && sections.size() >= 3) {
        section = sections[2];
    }
    const std::vector<Token> tokens = Tokenize(section);
    const double magnitude = std::fabs(value);
    // Any date, elapsed or AM/PM token sends the value down the date path; otherwise
    // ShownInSection gets the magnitude and the minus flag.
    if (HasDateParts(tokens)) {
        // A negative date or time has no text: spreadsheet programs fill its cell with #.
        return value < 0 ? std::u16string() : ShownDate(magnitude, tokens, dateSystem);
    }
    return ShownInSection(magnitude, minus, tokens);
}

}  // namespace kit
