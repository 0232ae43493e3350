/*
 * Rewrites statement text by first splitting it into tokens: blanks, comments, texts, quoted
 * names, words and punctuation. Because of this, no rewrite ever reaches inside a string literal.
 * ToSqlite substitutes texts while tokenizing, marks tokens to drop, and joins what remains. The
 * ORDER BY functions share Parsed, which keeps the significant tokens with their parenthesis
 * depth. orderTerms splits a clause into terms, and GermanOrderBy, OuterOrderTerms and
 * WithResultColumns read or edit those tokens in place, then rejoin the whole text, blanks and
 * comments included.
 */
#include "platform/db/dialect.h"

#include "platform/db/order.h"

#include <QDate>
#include <QRegularExpression>

#include <functional>
#include <vector>

namespace platform::db {

namespace {

enum class Tok { Space, Comment, Text, Ident, Word, Punct };

struct Token
{
    Tok kind;
    QString text;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Reads a quoted run starting at i (quote character q, doubled q inside); returns the end.
qsizetype quotedEnd(const QString &s, qsizetype i, QChar q, bool *closed = nullptr)
{
    // Assumed closed until the loop runs off the end of the text.
    if (closed)
        *closed = true;
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == q) {
            // A doubled quote is an escaped quote and does not end the run: 'it''s' ends only
            // after its last quote.
            if (j + 1 < s.size() && s[j + 1] == q) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    if (closed)
        *closed = false;
    return s.size(); // unterminated: the engine reports it
}

QString dateLiteral(const QString &inner)
{
    // Month first, then day, each with one or two digits, then a four-digit year; blanks around
    // them are allowed.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    const auto m = re.match(inner);
    if (!m.hasMatch())
        return QString();
    // QDate rejects a day beyond the month's end, and then the literal stays as it stands.
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return QString();
    // Zero-padded year-month-day with a midnight time, in single quotes so SQLite reads it as
    // text.
    return QStringLiteral("'%1 00:00:00'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
}

// "a""b'c" -> 'a"b''c'
QString doubleQuotedAsText(const QString &quoted)
{
    // Only called on a closed run, so the first and last characters are the quotes.
    QString inner = quoted.mid(1, quoted.size() - 2);
    inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    inner.replace(QLatin1String("'"), QLatin1String("''"));
    return u'\'' + inner + u'\'';
}

std::vector<Token> tokenize(const QString &s, DoubleQuotes quotes)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Takes the text from i up to end as one token.
    const auto take = [&](Tok kind, qsizetype end) {
        out.push_back({kind, s.mid(i, end - i)});
        i = end;
    };
    // Where a run that ends with close ends (the end of the text when close is missing).
    const auto through = [&](QLatin1String close, qsizetype from) {
        const qsizetype j = s.indexOf(close, from);
        // An unterminated run extends to the end of the text.
        return j < 0 ? n : j + close.size();
    };
    // Where the characters from i that satisfy the test end.
    const auto whileAt = [&](bool (*test)(QChar)) {
        qsizetype j = i;
        while (j < n && test(s[j]))
            ++j;
        return j;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            take(Tok::Space, whileAt([](QChar ch) { return ch.isSpace(); }));
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The newline is not part of the comment; it becomes the next Space token.
            const qsizetype j = s.indexOf(u'\n', i);
            take(Tok::Comment, j < 0 ? n : j);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            take(Tok::Comment, through(QLatin1String("*/"), i + 2));
        } else if (c == u'\'') {
            take(Tok::Text, quotedEnd(s, i, u'\''));
        } else if (c == u'"') {
            // Exactly two quotes not followed by a third form an empty text in both modes. Three
            // quotes start a quoted run whose content begins with an escaped quote.
            if (i + 1 < n && s[i + 1] == u'"' && (i + 2 >= n || s[i + 2] != u'"')) {
                out.push_back({Tok::Text, QStringLiteral("''")}); // "" is an empty text
                i += 2;
            } else {
                bool closed = false;
                const qsizetype j = quotedEnd(s, i, u'"', &closed);
                // An unterminated run stays an Ident to the end of the text, so the engine reports
                // it rather than receiving a made-up text.
                if (quotes == DoubleQuotes::Text && closed) {
                    out.push_back({Tok::Text, doubleQuotedAsText(s.mid(i, j - i))});
                    i = j;
                } else {
                    take(Tok::Ident, j);
                }
            }
        } else if (c == u'[') {
            // Bracketed names have no escape; the first ] closes them.
            take(Tok::Ident, through(QLatin1String("]"), i));
        } else if (c == u'`') {
            take(Tok::Ident, quotedEnd(s, i, u'`'));
        } else if (c == u'#') {
            const qsizetype close = s.indexOf(u'#', i + 1);
            // Without a valid date before the next #, the # alone becomes punctuation and the
            // characters after it are tokenized normally.
            const QString lit = close > i ? dateLiteral(s.mid(i + 1, close - i - 1)) : QString();
            if (!lit.isEmpty()) {
                out.push_back({Tok::Text, lit});
                i = close + 1;
            } else {
                take(Tok::Punct, i + 1);
            }
        } else if (isWordChar(c)) {
            // A run of letters, digits, _ and $ is one word, so keywords are whole-token matches.
            take(Tok::Word, whileAt(isWordChar));
        } else {
            take(Tok::Punct, i + 1);
        }
    }
    return out;
}

bool isWord(const Token &t, const char *word)
{
    // Keywords match regardless of case, as SQL does.
    return t.kind == Tok::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token &t, char c)
{
    return t.kind == Tok::Punct && t.text.size() == 1 && t.text[0] == QLatin1Char(c);
}

bool isName(const Token &t)
{
    return t.kind == Tok::Word || t.kind == Tok::Ident;
}

} // namespace

QString ToSqlite(const QString &statement, DoubleQuotes quotes)
{
    std::vector<Token> toks = tokenize(statement, quotes);
    // Tokens are only dropped, never reordered, so the output keeps the input's layout.
    std::vector<bool> drop(toks.size(), false);

    // Significant tokens (no blanks or comments), by position in toks.
    std::vector<size_t> sig;
    for (size_t i = 0; i < toks.size(); ++i)
        if (toks[i].kind != Tok::Space && toks[i].kind != Tok::Comment)
            sig.push_back(i);

    // Set by UPDATE and cleared at each semicolon, so only the SET clause of an UPDATE is
    // rewritten.
    bool seenUpdate = false;
    for (size_t k = 0; k < sig.size(); ++k) {
        const Token &t = toks[sig[k]];
        if (isPunct(t, ';'))
            seenUpdate = false;
        // delete * from -> delete from
        if (isWord(t, "delete") && k + 2 < sig.size() && isPunct(toks[sig[k + 1]], '*')
            && isWord(toks[sig[k + 2]], "from")) {
            // Drops the star and the one blank after it: "delete * from t" becomes "delete from
            // t".
            drop[sig[k + 1]] = true;
            if (sig[k + 1] + 1 < toks.size() && toks[sig[k + 1] + 1].kind == Tok::Space)
                drop[sig[k + 1] + 1] = true;
        }
        if (isWord(t, "update"))
            seenUpdate = true;
        // SET tab.col = ... -> SET col = ...
        if (seenUpdate && isWord(t, "set")) {
            // Walks the assignments after SET; atTarget marks the start of each one, where a
            // qualified target may stand.
            int depth = 0;
            bool atTarget = true;
            for (size_t m = k + 1; m < sig.size(); ++m) {
                const Token &u = toks[sig[m]];
                if (isPunct(u, '('))
                    ++depth;
                else if (isPunct(u, ')'))
                    --depth;
                // The clause ends at WHERE, FROM, RETURNING or a semicolon outside parentheses, or
                // at a ')' that closes a group opened before SET.
                if (depth < 0 || (depth == 0 && (isWord(u, "where") || isWord(u, "from")
                                                 || isWord(u, "returning") || isPunct(u, ';'))))
                    break;
                if (depth == 0 && isPunct(u, ',')) {
                    atTarget = true;
                    continue;
                }
                if (atTarget && depth == 0) {
                    // Drops the table name, the dot and any blanks between them: "SET t.a = 1, t.b
                    // = 2" becomes "SET a = 1, b = 2".
                    if (m + 3 < sig.size() && isName(u) && isPunct(toks[sig[m + 1]], '.')
                        && isName(toks[sig[m + 2]]) && isPunct(toks[sig[m + 3]], '=')) {
                        for (size_t x = sig[m]; x < sig[m + 2]; ++x)
                            drop[x] = true;
                    }
                    // Only the first name of each assignment is tested, so a qualified name on the
                    // right-hand side, as in "a = t.b", stays.
                    atTarget = false;
                }
            }
            // One SET per UPDATE; a later SET needs a new UPDATE.
            seenUpdate = false;
        }
    }

    QString out;
    out.reserve(statement.size() + 16);
    for (size_t i = 0; i < toks.size(); ++i)
        if (!drop[i])
            out += toks[i].text;
    return out;
}

namespace {

// A statement's significant tokens (no blanks or comments) with the depth of parentheses before each.
struct Parsed
{
    std::vector<Token> toks;
    std::vector<size_t> sig;
    std::vector<int> depth;

    // Double-quoted runs always stay names here.
    explicit Parsed(const QString &statement)
        : toks(tokenize(statement, DoubleQuotes::Names))
    {
        for (size_t i = 0; i < toks.size(); ++i)
            if (toks[i].kind != Tok::Space && toks[i].kind != Tok::Comment)
                sig.push_back(i);
        depth.assign(sig.size(), 0);
        // Parentheses take the depth of their surroundings: in "(a)" both have depth 0 and a has
        // depth 1. An unmatched ')' never drives the depth below zero.
        for (size_t k = 0, d = 0; k < sig.size(); ++k) {
            if (isPunct(at(k), ')') && d > 0)
                --d;
            depth[k] = int(d);
            if (isPunct(at(k), '('))
                ++d;
        }
    }

    const Token &at(size_t k) const { return toks[sig[k]]; }
    bool isQuery() const { return !sig.empty() && (isWord(at(0), "select") || isWord(at(0), "with")); }

    QString text() const
    {
        QString out;
        for (const Token &t : toks)
            out += t.text;
        return out;
    }

    // The text of the tokens from significant token first up to (not including) end.
    QString text(size_t first, size_t end) const
    {
        QString out;
        // Includes the blanks and comments between the tokens but none after the last one; callers
        // pass end greater than first.
        for (size_t i = sig[first]; i < sig[end - 1] + 1; ++i)
            out += toks[i].text;
        return out;
    }
};

// One term of an ORDER BY clause: its tokens [first, exprEnd) without collation, direction and
// null placement, [first, end) with them.
struct Term
{
    size_t first, exprEnd, end;
    bool hasCollate;
};

// The terms of the ORDER BY starting at significant token k ("order").
std::vector<Term> orderTerms(const Parsed &p, size_t k)
{
    std::vector<Term> out;
    // Terms are read at the depth of their own ORDER BY, so a sub-select's or window's clause is
    // handled on its own.
    const int d = p.depth[k];
    // Skips the words order and by.
    size_t m = k + 2;
    while (m < p.sig.size()) {
        Term t{m, m, m, false};
        while (t.end < p.sig.size()) {
            const Token &u = p.at(t.end);
            // A term ends at a comma, semicolon, LIMIT or window frame word at the clause's depth,
            // or at the ')' that closes an enclosing sub-select or OVER.
            if (p.depth[t.end] < d || (p.depth[t.end] == d && (isPunct(u, ',') || isPunct(u, ';') || isWord(u, "limit")
                                                              || isWord(u, "rows") || isWord(u, "range")
                                                              || isWord(u, "groups"))))
                break;
            if (p.depth[t.end] == d && isWord(u, "collate"))
                t.hasCollate = true;
            ++t.end;
        }
        t.exprEnd = t.end;
        // Stripped only while at least one expression token remains: "x DESC NULLS LAST" loses
        // NULLS LAST here and DESC below, leaving x.
        if (t.exprEnd >= t.first + 3 && (isWord(p.at(t.exprEnd - 1), "first") || isWord(p.at(t.exprEnd - 1), "last"))
            && isWord(p.at(t.exprEnd - 2), "nulls"))
            t.exprEnd -= 2;
        if (t.exprEnd >= t.first + 2 && (isWord(p.at(t.exprEnd - 1), "asc") || isWord(p.at(t.exprEnd - 1), "desc")))
            --t.exprEnd;
        out.push_back(t);
        // A comma leads to the next term; anything else ends the clause.
        if (t.end < p.sig.size() && p.depth[t.end] == d && isPunct(p.at(t.end), ',')) {
            m = t.end + 1;
            continue;
        }
        break;
    }
    return out;
}

bool isOrderBy(const Parsed &p, size_t k)
{
    return k + 1 < p.sig.size() && isWord(p.at(k), "order") && isWord(p.at(k + 1), "by");
}

// The statement's own ORDER BY (outside parentheses): its "order" token, or sig.size().
size_t outerOrderBy(const Parsed &p)
{
    for (size_t k = 0; k < p.sig.size(); ++k)
        if (p.depth[k] == 0 && isOrderBy(p, k))
            return k;
    return p.sig.size();
}

} // namespace

QString GermanOrderBy(const QString &statement, const std::function<bool(const OrderTerm &)> &german)
{
    Parsed p(statement);
    // A non-query statement comes back unchanged.
    if (!p.isQuery())
        return statement;
    bool changed = false;
    // Visits every ORDER BY, including those in sub-selects and windows.
    for (size_t k = 0; k < p.sig.size(); ++k) {
        if (!isOrderBy(p, k))
            continue;
        const std::vector<Term> terms = orderTerms(p, k);
        for (size_t i = 0; i < terms.size(); ++i) {
            const Term &t = terms[i];
            // A term that names its own collation, or an empty one such as the gap in "ORDER BY
            // a,,b", is left alone.
            if (t.hasCollate || t.exprEnd <= t.first)
                continue;
            // outerIndex is the term's position only in the statement's own clause; elsewhere it
            // is -1.
            if (german && !german({p.text(t.first, t.exprEnd), p.depth[k] == 0 ? int(i) : -1}))
                continue;
            // A plain or qualified name stays as it is; an expression is put in parentheses.
            bool plainName = true;
            for (size_t x = t.first; x < t.exprEnd && plainName; ++x)
                plainName = (x - t.first) % 2 == 0 ? isName(p.at(x)) : isPunct(p.at(x), '.');
            // "upper(Name)" becomes "(upper(Name)) COLLATE ..." so the collation applies to the
            // whole expression.
            if (!plainName && t.exprEnd - t.first > 1) {
                p.toks[p.sig[t.first]].text.prepend(u'(');
                p.toks[p.sig[t.exprEnd - 1]].text += u')';
            }
            // Appended to the last expression token, so DESC and NULLS still follow the collation.
            p.toks[p.sig[t.exprEnd - 1]].text += QStringLiteral(" COLLATE ") + QLatin1String(GermanCollation);
            changed = true;
        }
    }
    // Returns the original text untouched when no term changed.
    return changed ? p.text() : statement;
}

QString GermanOrderBy(const QString &statement)
{
    // An empty test makes every eligible term qualify.
    return GermanOrderBy(statement, {});
}

QStringList OuterOrderTerms(const QString &statement)
{
    const Parsed p(statement);
    QStringList out;
    if (!p.isQuery())
        return out;
    const size_t k = outerOrderBy(p);
    if (k < p.sig.size())
        for (const Term &t : orderTerms(p, k))
            out << (t.exprEnd > t.first ? p.text(t.first, t.exprEnd) : QString());
    return out;
}

QString WithResultColumns(const QString &statement, const QStringList &expressions)
{
    Parsed p(statement);
    // Empty, rather than the statement, when nothing can be added.
    if (!p.isQuery() || expressions.isEmpty())
        return QString();
    // The last select before the statement's own ORDER BY, and its FROM.
    const size_t order = outerOrderBy(p);
    // The last select at the top level, for example the final one of a UNION.
    size_t select = p.sig.size();
    for (size_t k = 0; k < order; ++k)
        if (p.depth[k] == 0 && isWord(p.at(k), "select"))
            select = k;
    for (size_t k = select + 1; k < order; ++k) {
        if (p.depth[k] == 0 && isWord(p.at(k), "from")) {
            // The expressions join the existing result columns just before FROM: "select a from t
            // order by b" with b becomes "select a , b from t order by b".
            p.toks[p.sig[k]].text.prepend(QStringLiteral(", ") + expressions.join(QStringLiteral(", ")) + u' ');
            return p.text();
        }
    }
    // No top-level FROM after that select, or no such select at all, gives an empty string.
    return QString();
}

} // namespace platform::db
