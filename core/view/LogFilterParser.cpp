/*
 * Reads filter text by recursive descent. Run takes terms joined by AND, Term a condition with or
 * without its bracketed IS NULL partner, Condition one column with its operator, and Value a
 * single value. They share pos_, which moves forward through the text, and error_, which Fail
 * fills. A false return passes straight up to Run, so the reported error is the first one met.
 * LogFilter puts the values in order.
 */
#include "core/view/LogFilterParser.h"

#include "core/app/Formats.h"
#include "core/app/TranslationTable.h"
#include "core/view/ViewColumns.h"

using ViewColumns::NullKey;

QString LogFilterError::Message(const QString& language) const {
    TranslationTable texts(QStringLiteral("LogFilterParser"));
    texts.SetLanguage(language);
    QString reason = texts.Lookup(key);
    if (reason.isEmpty()) reason = key;
    // Each pass fills the lowest numbered place marker left, so args must stand in the order of
    // %1, %2.
    for (const QString& arg : args) reason = reason.arg(arg);
    // Positions count from 0 inside and from 1 for the reader: 11 is shown as 12.
    return texts.Lookup(QStringLiteral("strError")).arg(position + 1).arg(reason);
}

namespace {

class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    LogFilterParse Run() {
        LogFilterParse result;
        LogFilter filter;
        SkipBlanks();
        // Blank text is a valid, empty filter, not an error. After an AND the loop goes back to
        // Term instead, so a trailing AND fails with "[" expected.
        if (AtEnd()) {
            result.filter = filter;
            return result;
        }
        while (true) {
            if (!Term(filter)) break;
            SkipBlanks();
            if (AtEnd()) {
                result.filter = filter;
                return result;
            }
            if (!Keyword("AND")) {
                Fail(QStringLiteral("strExpected"), {QStringLiteral("AND")});
                break;
            }
        }
        result.error = error_;
        return result;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The null character at the end matches none of the symbols asked for, so callers can compare
    // without a bounds check.
    QChar Peek() const { return AtEnd() ? QChar() : text_[pos_]; }
    void SkipBlanks() {
        while (!AtEnd() && text_[pos_].isSpace()) ++pos_;
    }
    // Returns false so that a caller can report and give up in one statement. Without `at` the
    // error points at the current position; callers pass a start when the whole name or value is
    // to blame.
    bool Fail(const QString& key, const QStringList& args = {}, qsizetype at = -1) {
        error_.position = int(at < 0 ? pos_ : at);
        error_.key = key;
        error_.args = args;
        return false;
    }
    // Blanks are skipped even when the symbol is not found, so an error raised next points at the
    // character that stands there.
    bool Symbol(QChar c) {
        SkipBlanks();
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    bool Expect(QChar c) { return Symbol(c) || Fail(QStringLiteral("strExpected"), {QString(c)}); }
    // A keyword stands alone: not followed by a letter or digit.
    bool Keyword(const char* word) {
        SkipBlanks();
        const QString w = QString::fromLatin1(word);
        if (text_.mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = pos_ + w.size();
        // "IN(" is read as IN, while "INNER" and "IN_X" are not.
        if (end < text_.size() && (text_[end].isLetterOrNumber() || text_[end] == u'_'))
            return false;
        pos_ = end;
        return true;
    }

    // [name] -> column
    bool ColumnName(int& column) {
        SkipBlanks();
        const qsizetype start = pos_;
        if (!Symbol(u'[')) return Fail(QStringLiteral("strExpected"), {QStringLiteral("[")});
        // The name ends at the first closing bracket, so it cannot contain one itself.
        const qsizetype close = text_.indexOf(u']', pos_);
        if (close < 0) return Fail(QStringLiteral("strExpected"), {QStringLiteral("]")}, start);
        const QString name = text_.mid(pos_, close - pos_);
        column = ViewColumns::FindColumn(name);
        if (column < 0) return Fail(QStringLiteral("strUnknownColumn"), {name.trimmed()}, start);
        pos_ = close + 1;
        return true;
    }

    bool Value(int column, ColumnFilter& f) {
        SkipBlanks();
        const qsizetype start = pos_;
        QString text;
        bool quoted = false;
        if (Peek() == u'\'') {
            quoted = true;
            ++pos_;
            while (true) {
                if (AtEnd()) return Fail(QStringLiteral("strUnclosedQuote"), {}, start);
                // Two quotes give one and reading goes on; a single one closes the text. 'it''s'
                // yields it's. Blanks inside the quotes are kept, which event texts with leading
                // blanks rely on.
                if (text_[pos_] == u'\'') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\'') {
                        text += u'\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += text_[pos_++];
            }
        } else {
            // Takes letters as well as digits, so "12abc" reaches KeyOfText as one value instead
            // of being cut after 12.
            while (!AtEnd() &&
                   (text_[pos_].isLetterOrNumber() || text_[pos_] == u'-' || text_[pos_] == u'+'))
                text += text_[pos_++];
            if (text.isEmpty()) return Fail(QStringLiteral("strValueExpected"));
        }
        const QString caption = ViewColumns::Name(column);
        if (ViewColumns::IsPooledText(column)) {
            if (!quoted) return Fail(QStringLiteral("strQuoteExpected"), {caption}, start);
            f.texts << text;
            return true;
        }
        // Whole numbers may stand plain or quoted; other columns need quotes, as their values can
        // hold characters the plain form stops at.
        if (!quoted && !ViewColumns::IsInteger(column))
            return Fail(QStringLiteral("strQuoteExpected"), {caption}, start);
        const std::optional<qint64> key = ViewColumns::KeyOfText(column, text);
        if (!key) return Fail(QStringLiteral("strBadValue"), {text, caption}, start);
        f.keys.push_back(*key);
        return true;
    }

    // [c] = v | [c] IN (v, ...) | [c] IS NULL
    bool Condition(int& column, ColumnFilter& f) {
        if (!ColumnName(column)) return false;
        if (Keyword("IS")) {
            if (!Keyword("NULL"))
                return Fail(QStringLiteral("strExpected"), {QStringLiteral("NULL")});
            f.includeNull = true;
            return true;
        }
        if (Symbol(u'=')) return Value(column, f);
        if (Keyword("IN")) {
            if (!Expect(u'(')) return false;
            // At least one value is required: "IN ()" and "IN (1,)" both fail with
            // strValueExpected at the closing bracket.
            do {
                if (!Value(column, f)) return false;
            } while (Symbol(u','));
            return Expect(u')');
        }
        SkipBlanks();
        return Fail(QStringLiteral("strOperatorExpected"));
    }

    // condition | "(" condition OR [c] IS NULL ")"
    bool Term(LogFilter& filter) {
        SkipBlanks();
        const qsizetype start = pos_;
        int column = -1;
        ColumnFilter f;
        if (Symbol(u'(')) {
            if (!Condition(column, f)) return false;
            if (!Keyword("OR")) return Fail(QStringLiteral("strExpected"), {QStringLiteral("OR")});
            SkipBlanks();
            const qsizetype second = pos_;
            int other = -1;
            ColumnFilter g;
            if (!Condition(other, g)) return false;
            if (other != column) return Fail(QStringLiteral("strOrSameColumn"), {}, second);
            // Exactly one side must be IS NULL, in either order. "[IO] = 3 OR [IO] = 4" is
            // refused, as such a choice is written with IN.
            if (f.includeNull == g.includeNull)
                return Fail(QStringLiteral("strOrIsNull"), {}, second);
            // One of the two sides has no values, so joining the lists keeps those of the other.
            f.keys.insert(f.keys.end(), g.keys.begin(), g.keys.end());
            f.texts << g.texts;
            f.includeNull = true;
            if (!Expect(u')')) return false;
        } else if (!Condition(column, f)) {
            return false;
        }
        // SetColumn would silently replace the column's earlier condition, so a second one is an
        // error.
        if (filter.IsColumnFiltered(column))
            return Fail(QStringLiteral("strColumnTwice"), {ViewColumns::Name(column)}, start);
        // SetColumn sorts and drops repeats, so "[WEA] IN (2, 2)" prints back as "[WEA] = 2".
        filter.SetColumn(column, std::move(f));
        return true;
    }

    // A reference, so the text must outlive the parser; ParseLogFilter uses it up within one call.
    const QString& text_;
    qsizetype pos_ = 0;
    LogFilterError error_;
};

}  // namespace

LogFilterParse ParseLogFilter(const QString& text) {
    return Parser(text).Run();
}
