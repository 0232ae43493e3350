/*
 * Turns a filter text into a list of terms and checks field values against them. Filter::compile
 * drives a Parser, which walks the text with a single cursor and raises EDatabaseError at the
 * first fault, quoting the whole text with a German reason. When a dataset is given, each name is
 * resolved to its field and convertLiteral turns each literal into that field's internal form.
 * Filter::test then uses the field's type to choose how the compare template compares, so it needs
 * terms compiled with a dataset.
 */
#include "platform/db/filter_p.h"

#include "platform/db/dataset.h"
#include "platform/db/values_p.h"
#include "platform/sys/errors.h"
#include "platform/sys/formats.h"

using platform::sys::EDatabaseError;

namespace platform::db {

namespace {

// The cursor i is the only state, and each reader skips white space first, so callers can mix
// readers in any order. The text is held by reference and must outlive the parser.
class Parser
{
public:
    explicit Parser(const QString &text)
        : s(text)
    {
    }

    // Every parse error goes through here, and the message repeats the whole filter text.
    [[noreturn]] void fail(const QString &reason) const
    {
        throw EDatabaseError(QStringLiteral("Ungültiger Filter \"%1\": %2").arg(s, reason));
    }

    void skipSpace()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }

    bool atEnd()
    {
        skipSpace();
        return i >= s.size();
    }

    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // A field name, or a name in brackets.
    QString name()
    {
        // A bracketed name runs to the first ']' and is trimmed, so '[ Kunden Nr ]' gives 'Kunden
        // Nr'. An unbracketed name is the longest run of letters, digits and underscores.
        skipSpace();
        if (i < s.size() && s[i] == u'[') {
            const qsizetype close = s.indexOf(u']', i);
            if (close < 0)
                fail(QStringLiteral("fehlende schließende Klammer ']'"));
            const QString n = s.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
            if (n.isEmpty())
                fail(QStringLiteral("Feldname erwartet"));
            return n;
        }
        const qsizetype start = i;
        while (i < s.size() && isNameChar(s[i]))
            ++i;
        // No name-like character is here; when the text has not ended, the message shows the
        // character found instead.
        if (i == start) {
            if (i < s.size())
                fail(QStringLiteral("Feldname erwartet statt '%1'").arg(s[i]));
            fail(QStringLiteral("Feldname erwartet"));
        }
        return s.mid(start, i - start);
    }

    bool keyword(const char *word)
    {
        skipSpace();
        const QLatin1String w(word);
        // Matches case-insensitively, but only as a whole word: the next check rejects 'and' at
        // the start of 'andrea'.
        if (s.mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        if (i + w.size() < s.size() && isNameChar(s[i + w.size()]))
            return false;
        i += w.size();
        return true;
    }

    Filter::Op op()
    {
        skipSpace();
        auto take = [&](const char *t, Filter::Op o) {
            const QLatin1String w(t);
            if (s.mid(i, w.size()) == w) {
                i += w.size();
                return true;
            }
            (void)o;
            return false;
        };
        // Two-character operators are tried first, so '<=' is not read as '<' followed by a stray
        // '='.
        if (take("<>", Filter::Op::Ne))
            return Filter::Op::Ne;
        if (take("<=", Filter::Op::Le))
            return Filter::Op::Le;
        if (take(">=", Filter::Op::Ge))
            return Filter::Op::Ge;
        if (take("=", Filter::Op::Eq))
            return Filter::Op::Eq;
        if (take("<", Filter::Op::Lt))
            return Filter::Op::Lt;
        if (take(">", Filter::Op::Gt))
            return Filter::Op::Gt;
        // The message shows up to ten characters of what stands there instead.
        if (i < s.size())
            fail(QStringLiteral("Vergleichsoperator erwartet statt '%1'").arg(s.mid(i, 10)));
        fail(QStringLiteral("Vergleichsoperator erwartet"));
    }

    void value(Filter::Term &t)
    {
        skipSpace();
        if (i >= s.size())
            fail(QStringLiteral("Vergleichswert fehlt nach '%1'").arg(t.fieldName));
        // A quoted text ends at a single quote, and a doubled quote adds one quote, so 'O''Neil'
        // gives O'Neil.
        if (s[i] == u'\'') {
            QString text;
            ++i;
            for (;;) {
                if (i >= s.size())
                    fail(QStringLiteral("Text ohne schließendes Hochkomma"));
                if (s[i] == u'\'') {
                    if (i + 1 < s.size() && s[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            t.literalIsText = true;
            t.literal = text;
            return;
        }
        const qsizetype start = i;
        if (s[i] == u'-' || s[i] == u'+')
            ++i;
        const qsizetype digitsStart = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.'))
            ++i;
        const QString number = s.mid(start, i - start);
        bool ok = i > digitsStart;
        if (ok)
            number.toDouble(&ok);
        if (!ok || (i < s.size() && isNameChar(s[i])))
            fail(QStringLiteral("Zahl oder Text in Hochkommas erwartet statt '%1'").arg(s.mid(start, 10)));
        t.literalIsText = false;
        t.literal = number;
    }

    const QString &s;
    qsizetype i = 0;
};

QVariant convertLiteral(const Parser &p, const Filter::Term &t)
{
    const FieldType type = t.field->DataType();
    // Text fields and fields of unknown type compare against the literal exactly as written.
    if (detail::isTextType(type) || type == ftUnknown)
        return t.literal;
    if (detail::isNumericType(type)) {
        // An unquoted number is taken as it is, while a quoted one must pass tryStrToFloat.
        if (!t.literalIsText)
            return t.literal.toDouble();
        if (auto v = platform::sys::tryStrToFloat(t.literal))
            return *v;
        p.fail(QStringLiteral("'%1' ist keine gültige Zahl für das Feld '%2'").arg(t.literal, t.field->FieldName()));
    }
    if (detail::isDateType(type)) {
        // Dates are accepted only as quoted text; an unquoted number fails for a date field. The
        // date is stored as milliseconds, normalised for the field's type, in a qlonglong that
        // test reads back with toLongLong.
        if (t.literalIsText) {
            if (auto d = platform::sys::tryStrToDateTime(t.literal))
                return qlonglong(detail::normaliseMsecs(type, detail::msecsFromDateTime(*d)));
        }
        p.fail(QStringLiteral("'%1' ist kein gültiges Datum für das Feld '%2'").arg(t.literal, t.field->FieldName()));
    }
    if (type == ftBoolean) {
        // Unquoted, any nonzero number counts as true; quoted, only 'true' or 'false' in any case
        // is accepted.
        if (!t.literalIsText)
            return t.literal.toDouble() != 0.0;
        if (t.literal.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.literal.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        p.fail(QStringLiteral("'%1' ist kein gültiger Wahrheitswert für das Feld '%2'").arg(t.literal, t.field->FieldName()));
    }
    return t.literal;
}

template <typename T>
bool compare(Filter::Op op, const T &a, const T &b)
{
    switch (op) {
    case Filter::Op::Eq:
        return a == b;
    case Filter::Op::Ne:
        return !(a == b);
    case Filter::Op::Lt:
        return a < b;
    case Filter::Op::Le:
        return !(b < a);
    case Filter::Op::Gt:
        return b < a;
    case Filter::Op::Ge:
        return !(a < b);
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<Filter> Filter::compile(const QString &text, const DataSet *dataSet)
{
    auto f = std::make_unique<Filter>();
    Parser p(text);
    // Empty or blank text yields a filter with no terms.
    if (p.atEnd())
        return f;
    for (;;) {
        Term t;
        QString n = p.name();
        // 'not' is a prefix only when something follows it, so a bare field named not at the very
        // end stays a field.
        if (n.compare(QLatin1String("not"), Qt::CaseInsensitive) == 0 && !p.atEnd()) {
            t.op = Op::Not;
            n = p.name();
        }
        t.fieldName = n;
        // A term ends after its name when the text ends or 'and' follows; such a term is a bare
        // boolean test.
        if (t.op != Op::Not) {
            p.skipSpace();
            const bool termEnds = p.atEnd() || p.keyword("and");
            if (termEnds) {
                // put "and" back: the loop below reads it
                if (p.i < p.s.size())
                    p.i -= 3;
                t.op = Op::Bare;
            } else {
                t.op = p.op();
                p.value(t);
            }
        }
        if (dataSet) {
            t.field = dataSet->FindField(t.fieldName);
            if (!t.field)
                p.fail(QStringLiteral("Feld '%1' nicht gefunden").arg(t.fieldName));
            // Bare and not terms are allowed only on boolean fields.
            if ((t.op == Op::Bare || t.op == Op::Not) && t.field->DataType() != ftBoolean)
                p.fail(QStringLiteral("Feld '%1' ist kein logisches Feld").arg(t.field->FieldName()));
            if (t.op != Op::Bare && t.op != Op::Not)
                t.value = convertLiteral(p, t);
        }
        f->m_terms.push_back(t);
        if (p.atEnd())
            break;
        // Terms are joined only by 'and', and a trailing 'and' with nothing after it is an error.
        if (!p.keyword("and"))
            p.fail(QStringLiteral("'and' erwartet statt '%1'").arg(p.s.mid(p.i, 10)));
        if (p.atEnd())
            p.fail(QStringLiteral("Bedingung fehlt nach 'and'"));
    }
    return f;
}

bool Filter::test(const Term &t, const QVariant &v)
{
    // A missing or null value fails every term, the not-term included, so 'not Flag' does not
    // match a record whose Flag is null.
    if (!v.isValid() || v.isNull())
        return false;
    const FieldType type = t.field->DataType();
    if (t.op == Op::Bare)
        return v.toBool();
    if (t.op == Op::Not)
        return !v.toBool();
    if (detail::isNumericType(type))
        return compare(t.op, v.toDouble(), t.value.toDouble());
    if (detail::isDateType(type)) {
        qint64 a = v.toLongLong(), b = t.value.toLongLong();
        // For ftDate, both sides pass through normaliseMsecs again, so the stored value and the
        // literal are in the same form before they are compared.
        if (type == ftDate) {
            a = detail::normaliseMsecs(ftDate, a);
            b = detail::normaliseMsecs(ftDate, b);
        }
        return compare(t.op, a, b);
    }
    // Booleans compare as 0 and 1, so false sorts before true.
    if (type == ftBoolean)
        return compare(t.op, int(v.toBool()), int(t.value.toBool()));
    // All other types compare as QStrings, exactly and with case.
    return compare(t.op, v.toString(), t.value.toString());
}

} // namespace platform::db
