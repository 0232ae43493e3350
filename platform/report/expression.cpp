/*
 * Parses report expression text into a tree of Nodes by recursive descent and evaluates that tree
 * against bound datasets. While parsing, raw pointers to each field node and each sum node are
 * recorded. bind can then resolve field references to a dataset and column, and pick each sum's
 * driving dataset, without walking the tree again. The tree is owned through unique_ptr from the
 * root, and the pointer lists are valid only while that root lives. Calls go in order: setText (or
 * the constructor), then bind, then evaluate and accumulate per record, with resetAggregates to
 * restart totals.
 */
#include "expression.h"

#include "dataset.h"

#include "platform/sys/errors.h"

#include <algorithm>

namespace platform::report {

struct Expression::Node
{
    // Number and Text are literals, Field is a reference, and Add to Neg are operators over left
    // (and right). Sum holds its argument in left.
    enum class Type { Number, Text, Field, Add, Sub, Mul, Div, Neg, Sum };
    Type type;
    double number = 0;
    // For a qualified reference such as Orders.Total, text holds Total and qualifier holds Orders.
    QString text;      // text literal, or the field name
    QString qualifier; // dataset name of a field reference
    std::unique_ptr<Node> left, right;
    // Field reference after binding.
    ReportDataSet *dataSet = nullptr;
    // Column position within dataSet; -1 until bind sets it.
    int index = -1;
    // Running total of a sum and the dataset whose records feed it.
    double total = 0;
    // accumulate adds to total only when called with this dataset; bind sets it.
    ReportDataSet *driver = nullptr;

    explicit Node(Type t) : type(t) {}
};

namespace {

using Node = Expression::Node;

[[noreturn]] void syntaxError(const QString &text, const QString &why)
{
    throw sys::Exception(QStringLiteral("Fehler im Ausdruck '%1': %2").arg(text, why));
}

class Parser
{
public:
    // The parser appends to the caller's vectors, which must outlive it: each Field node as it is
    // created, each Sum after its closing parenthesis.
    Parser(const QString &text, std::vector<Node *> &sums, std::vector<Node *> &fields)
        : m_s(text), m_sums(sums), m_fields(fields)
    {
    }

    std::unique_ptr<Node> parse()
    {
        skipBlanks();
        // Blank or empty text yields no tree, so the Expression is empty and evaluates to an empty
        // Value.
        if (m_pos >= m_s.size())
            return nullptr;
        auto root = additive();
        skipBlanks();
        // Anything left after a complete expression is an error: for '1 2', parsing stops after 1
        // and rejects 2.
        if (m_pos < m_s.size())
            syntaxError(m_s, QStringLiteral("unerwartetes Zeichen '%1'").arg(m_s[m_pos]));
        return root;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
    }

    // Blanks are skipped before comparing, so operators may stand between spaces.
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_s.size() && m_s[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    static std::unique_ptr<Node> binary(Node::Type t, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto n = std::make_unique<Node>(t);
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // Loops instead of recursing on the right, so + and - associate to the left: '8 - 3 - 2'
    // builds Sub(Sub(8,3),2) = 3, not 7.
    std::unique_ptr<Node> additive()
    {
        auto node = multiplicative();
        for (;;) {
            if (take(u'+'))
                node = binary(Node::Type::Add, std::move(node), multiplicative());
            else if (take(u'-'))
                node = binary(Node::Type::Sub, std::move(node), multiplicative());
            else
                return node;
        }
    }

    // Operands here are unary terms, so * and / bind tighter than + and -: '2 + 3 * 4' builds
    // Add(2, Mul(3,4)) = 14.
    std::unique_ptr<Node> multiplicative()
    {
        auto node = unary();
        for (;;) {
            if (take(u'*'))
                node = binary(Node::Type::Mul, std::move(node), unary());
            else if (take(u'/'))
                node = binary(Node::Type::Div, std::move(node), unary());
            else
                return node;
        }
    }

    std::unique_ptr<Node> unary()
    {
        // Unary minus recurses, so '--5' is Neg(Neg(5)); unary plus makes no node at all.
        if (take(u'-')) {
            auto n = std::make_unique<Node>(Node::Type::Neg);
            n->left = unary();
            return n;
        }
        if (take(u'+'))
            return unary();
        return primary();
    }

    static bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    QString identifier()
    {
        const int start = m_pos;
        while (m_pos < m_s.size() && isIdentChar(m_s[m_pos]))
            ++m_pos;
        // The caller has already checked that the first character can start an identifier. The
        // scan stops at the first character that is not a letter, digit or underscore.
        return m_s.mid(start, m_pos - start);
    }

    std::unique_ptr<Node> primary()
    {
        skipBlanks();
        if (m_pos >= m_s.size())
            syntaxError(m_s, QStringLiteral("unerwartetes Ende"));
        const QChar c = m_s[m_pos];
        if (c == u'(') {
            ++m_pos;
            auto inner = additive();
            if (!take(u')'))
                syntaxError(m_s, QStringLiteral("')' erwartet"));
            return inner;
        }
        if (c == u'\'')
            return textLiteral();
        // A number may begin with a dot, so '.5' is a number literal.
        if (c.isDigit() || c == u'.')
            return numberLiteral();
        if (isIdentStart(c)) {
            const QString name = identifier();
            skipBlanks();
            // An identifier followed by '(' (blanks allowed between them) is a function call. Only
            // sum is known, matched without regard to case.
            if (m_pos < m_s.size() && m_s[m_pos] == u'(') {
                ++m_pos;
                if (name.compare(QStringLiteral("sum"), Qt::CaseInsensitive) != 0)
                    syntaxError(m_s, QStringLiteral("unbekannte Funktion '%1'").arg(name));
                // m_inSum is set while the argument is parsed, so a sum inside another sum's
                // argument is refused.
                if (m_inSum)
                    syntaxError(m_s, QStringLiteral("sum innerhalb von sum"));
                auto n = std::make_unique<Node>(Node::Type::Sum);
                m_inSum = true;
                n->left = additive();
                m_inSum = false;
                if (!take(u')'))
                    syntaxError(m_s, QStringLiteral("')' erwartet"));
                // Appended after its argument is parsed, so any field nodes inside the argument
                // are already listed.
                m_sums.push_back(n.get());
                return n;
            }
            auto n = std::make_unique<Node>(Node::Type::Field);
            // Blanks are allowed on both sides of the dot, since skipBlanks ran before this check
            // and runs again after it.
            if (m_pos < m_s.size() && m_s[m_pos] == u'.') {
                ++m_pos;
                skipBlanks();
                if (m_pos >= m_s.size() || !isIdentStart(m_s[m_pos]))
                    syntaxError(m_s, QStringLiteral("Feldname erwartet"));
                n->qualifier = name;
                n->text = identifier();
            } else {
                n->text = name;
            }
            m_fields.push_back(n.get());
            return n;
        }
        syntaxError(m_s, QStringLiteral("unerwartetes Zeichen '%1'").arg(c));
    }

    // A doubled quote inside the literal stands for one quote: 'it''s' yields it's. Reaching the
    // end without a closing quote is an error.
    std::unique_ptr<Node> textLiteral()
    {
        ++m_pos; // opening quote
        QString out;
        for (;;) {
            if (m_pos >= m_s.size())
                syntaxError(m_s, QStringLiteral("Text ohne schließendes Hochkomma"));
            const QChar c = m_s[m_pos++];
            if (c == u'\'') {
                if (m_pos < m_s.size() && m_s[m_pos] == u'\'') {
                    out += u'\'';
                    ++m_pos;
                    continue;
                }
                break;
            }
            out += c;
        }
        auto n = std::make_unique<Node>(Node::Type::Text);
        n->text = out;
        return n;
    }

    std::unique_ptr<Node> numberLiteral()
    {
        const int start = m_pos;
        while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == u'.'))
            ++m_pos;
        bool ok = false;
        const double v = m_s.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            syntaxError(m_s, QStringLiteral("ungültige Zahl"));
        auto n = std::make_unique<Node>(Node::Type::Number);
        n->number = v;
        return n;
    }

    const QString &m_s;
    int m_pos = 0;
    bool m_inSum = false;
    std::vector<Node *> &m_sums;
    std::vector<Node *> &m_fields;
};

// Evaluates recursively. A Sum node returns its running total and never evaluates its argument
// here; only accumulate does that.
Value eval(const Node &n)
{
    switch (n.type) {
    case Node::Type::Number:
        return Value(n.number);
    case Node::Type::Text:
        return Value(n.text);
    case Node::Type::Field:
        // A field left unbound yields an empty Value instead of reading a dataset.
        if (!n.dataSet)
            return Value();
        return n.dataSet->FieldValue(n.index);
    case Node::Type::Sum:
        return Value(n.total);
    case Node::Type::Neg: {
        const Value v = eval(*n.left);
        return Value(-v.toNumber());
    }
    case Node::Type::Add: {
        const Value l = eval(*n.left);
        const Value r = eval(*n.right);
        // When either side is text, both sides are joined as text through toText; otherwise both
        // are added as numbers.
        if (l.isText() || r.isText())
            return Value(l.toText() + r.toText());
        return Value(l.toNumber() + r.toNumber());
    }
    case Node::Type::Sub:
        return Value(eval(*n.left).toNumber() - eval(*n.right).toNumber());
    case Node::Type::Mul:
        return Value(eval(*n.left).toNumber() * eval(*n.right).toNumber());
    case Node::Type::Div: {
        // The divisor is evaluated first. When it is zero, the left side is never evaluated and
        // the result is an empty Value.
        const double divisor = eval(*n.right).toNumber();
        if (divisor == 0)
            return Value();
        return Value(eval(*n.left).toNumber() / divisor);
    }
    }
    // Reached only for a type value outside the enum.
    return Value();
}

// Gathers the distinct bound datasets of the field nodes under n in tree order, left before right;
// unbound fields add nothing.
void collectDataSets(const Node &n, std::vector<ReportDataSet *> &out)
{
    if (n.type == Node::Type::Field && n.dataSet
        && std::find(out.begin(), out.end(), n.dataSet) == out.end())
        out.push_back(n.dataSet);
    if (n.left)
        collectDataSets(*n.left, out);
    if (n.right)
        collectDataSets(*n.right, out);
}

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

Expression::Expression(const QString &text)
{
    setText(text);
}

// Parses into locals and commits only after parse returns, so a syntax error thrown mid-parse
// leaves the previous text, tree and lists intact.
void Expression::setText(const QString &text)
{
    std::vector<Node *> sums, fields;
    Parser parser(text, sums, fields);
    auto root = parser.parse();
    m_text = text;
    m_root = std::move(root);
    m_sums = std::move(sums);
    m_fields = std::move(fields);
}

// Fields are bound before sums because collectDataSets reads the dataSet each field received. An
// exception from the resolver stops binding partway. Each sum's total restarts at zero.
void Expression::bind(const Resolver &resolve, const DriverChooser &chooseDriver)
{
    for (Node *f : m_fields) {
        const FieldRef ref = resolve(f->qualifier, f->text);
        f->dataSet = ref.dataSet;
        f->index = ref.index;
    }
    for (Node *s : m_sums) {
        std::vector<ReportDataSet *> used;
        collectDataSets(*s->left, used);
        s->driver = chooseDriver(used);
        s->total = 0;
    }
}

Value Expression::evaluate() const
{
    return m_root ? eval(*m_root) : Value();
}

void Expression::accumulate(const ReportDataSet *driver)
{
    // Each sum fed by this driver evaluates its argument at the current record and adds it as a
    // number; sums with another driver are left alone.
    for (Node *s : m_sums)
        if (s->driver == driver)
            s->total += eval(*s->left).toNumber();
}

void Expression::resetAggregates()
{
    for (Node *s : m_sums)
        s->total = 0;
}

// Only a bare field at the root counts. '(Amount)' counts too, because parentheses make no node,
// but '-Amount' and 'Amount + 0' do not.
Expression::FieldRef Expression::singleField() const
{
    if (m_root && m_root->type == Node::Type::Field)
        return {m_root->dataSet, m_root->index};
    return {};
}

} // namespace platform::report
