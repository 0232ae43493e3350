// The layout engine: walks the datasets, decides which bands print where and writes the
// positioned items into the printer object's page list.

#include "report.h"
#include "textmetrics.h"

#include "platform/sys/clock.h"
#include "platform/sys/errors.h"
#include "platform/sys/formats.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

// Tolerance, in millimetres, for comparing positions, so that rounding in summed heights does not
// push a band that fits exactly onto the next column or page.
constexpr double Epsilon = 1e-6;

// These bands span the whole body width rather than one column.
bool isFullWidth(BandType t)
{
    return t == BandType::Title || t == BandType::PageHeader || t == BandType::PageFooter
           || t == BandType::Summary;
}

// A text item laid out inside its band.
struct LaidText
{
    TextItem *item;
    // The resolved text; lines holds it broken for output: wrapped lines, or the text as one line.
    QString text;
    QStringList lines;
    QRectF rect; // relative to the band
    QFont font;
    double lineHeight;
    // Set when the text must not grow past rect and output should cut it there; a clipped text is
    // also never split across pages.
    bool clip;
    // Page-number items are read again in emitPiece, because a split band may end up on a later
    // page than the one it was laid out for.
    bool pageNumber;
};

// The lines of a frame along the edges of r.
void addFrame(Page &page, const QRectF &r, const Frame &f, const QString &band)
{
    // Each side becomes its own line item, with rect spanning the line's two end points.
    auto line = [&](QPointF a, QPointF c) {
        PageItem l;
        l.kind = PageItem::Kind::Line;
        l.rect = QRectF(a, c);
        l.penWidth = f.width;
        l.band = band;
        page.items.append(l);
    };
    if (f.top)
        line(r.topLeft(), r.topRight());
    if (f.bottom)
        line(r.bottomLeft(), r.bottomRight());
    if (f.left)
        line(r.topLeft(), r.bottomLeft());
    if (f.right)
        line(r.topRight(), r.bottomRight());
}

} // namespace

class Engine
{
public:
    // Holds the report and its printer by reference; Report::Prepare creates one Engine per run.
    explicit Engine(Report &r) : m_r(r), m_printer(*r.QRPrinter()) {}

    void run();

private:
    // One level of data: the report's own dataset or a sub-detail's.
    struct Level
    {
        Band *dataBand = nullptr; // detail or sub-detail band (may be null)
        ReportDataSet *dataSet = nullptr;
        // 0 for the main level, and the parent's depth + 1 for a sub-detail; bindAll uses it to
        // pick a sum's driver.
        int depth = 0;
        QList<Band *> groups;
        QList<Band *> subDetails;
        struct GroupState
        {
            bool open = false;
            Value value;
        };
        // Parallel to groups: entry i tells whether group i is open and the expression value it
        // opened with.
        QList<GroupState> state;
    };

    void collect();
    void bindAll();
    ReportDataSet *contextDataSet(Band *b) const;
    Expression::FieldRef resolve(Band *context, const QString &qualifier, const QString &field) const;

    void runLevel(Level &level, bool isMain);
    void runSubDetail(Band *sd);
    // The first group whose value differs at the current record (or that is not open), else -1.
    int changedGroup(const Level &level) const;
    // An open group from `from` on has a footer to print.
    bool footerDue(const Level &level, int from) const;
    void openGroups(Level &level);
    void closeGroups(Level &level, int from);
    void accumulate(ReportDataSet *ds);

    bool printBand(Band *b, bool fullWidth);
    // A shape or a picture.
    struct LaidShape
    {
        ReportItem *item;
        QRectF rect; // relative to the band
    };
    void placeBand(Band *b, bool fullWidth, std::optional<double> fixedY = std::nullopt);
    void emitPiece(Band *b, bool fullWidth, double width, double y0, double offset, double height,
                   QList<LaidText> &texts, const QList<LaidShape> &shapes);
    void splitBand(Band *b, bool fullWidth, double width, QList<LaidText> texts, QList<LaidShape> shapes,
                   double height);
    void resetAfterPrint(Band *b);
    double bandHeight(Band *b, const QList<LaidText> &texts, double width) const;
    QList<LaidText> layTexts(Band *b, double width) const;
    static void keepInside(LaidText &lt, TextItem *t, double width);
    QString textOf(TextItem *t) const;

    void startPage();
    void finishPage(bool last);
    void nextColumn();
    void newPage();
    // On to a new page (a full-width band, below what the page holds already) or the next column.
    void moveOn(bool fullWidth);

    double bodyWidth() const;
    double columnWidth() const;
    double paperHeight() const { return m_out.paperSize.height(); }

    Report &m_r;
    ReportPrinter &m_printer;
    PageList m_out;

    QList<Band *> m_bands;
    // Child bands keyed by their parent band; they print right after the parent, in band order.
    QHash<Band *, QList<Band *>> m_children;
    QHash<Band *, Level *> m_levelOf; // data band -> its level
    std::vector<std::unique_ptr<Level>> m_levels;
    Level *m_main = nullptr;
    // Group footer band mapped to the group header that owns it.
    QHash<Band *, Band *> m_groupOfFooter;
    QHash<Band *, Band *> m_subDetailOfBand; // sub-detail header/footer -> sub-detail
    std::vector<ReportDataSet *> m_dataSets;
    // Expr items whose expression holds at least one sum(...); only these are fed record by
    // record.
    QList<Expr *> m_aggregates;
    QList<Band *> m_aggregateGroups;

    // page state
    int m_pageNo = 0;
    // Current vertical position on the page, in mm from the paper's top edge.
    double m_y = 0;
    double m_columnTop = 0;   // top of the columns on this page
    double m_columnStart = 0; // below the column header of the current column
    double m_pageMaxY = 0;    // lowest point reached by any column on this page
    // Lowest y a body band may reach: paper height less the bottom margin and the page footer's
    // height.
    double m_bodyBottom = 0;
    int m_column = 0;
    // Whether any non-fixed band has printed on this page yet.
    bool m_bodyStarted = false;
    // Main-level records walked and their count, used for the progress percentage in finishPage.
    int m_processed = 0;
    int m_total = 0;
};

double Engine::bodyWidth() const
{
    const PageSetup &p = m_r.Page();
    return m_out.paperSize.width() - p.leftMargin - p.rightMargin;
}

double Engine::columnWidth() const
{
    const PageSetup &p = m_r.Page();
    const int n = std::max(1, p.columns);
    // Body width less the gaps, shared equally: a 190 mm body with 3 columns and 5 mm spacing
    // gives (190 - 10) / 3 = 60 mm. A columns value below 1 counts as 1.
    return (bodyWidth() - (n - 1) * p.columnSpace) / n;
}

void Engine::collect()
{
    m_bands = m_r.bands();
    Band *detail = nullptr;
    for (Band *b : m_bands) {
        // Only the first Detail band found becomes the main level's data band.
        if (b->Type() == BandType::Detail && !detail)
            detail = b;
        if (b->Type() == BandType::Child && b->ParentBand())
            m_children[b->ParentBand()].append(b);
    }

    auto main = std::make_unique<Level>();
    main->dataBand = detail;
    main->dataSet = m_r.DataSet();
    m_main = main.get();
    if (detail)
        m_levelOf.insert(detail, m_main);
    m_levels.push_back(std::move(main));

    // Sub-details, in creation order; a master that is the detail band means the report level.
    QList<Band *> pending;
    for (Band *b : m_bands)
        if (b->Type() == BandType::SubDetail)
            pending.append(b);
    // Sub-details are attached in passes. One whose master is a sub-detail not yet attached waits
    // for a later pass. Passes stop once a pass attaches nothing, so a sub-detail whose master
    // never resolves gets no level.
    bool progress = true;
    while (!pending.isEmpty() && progress) {
        progress = false;
        for (int i = 0; i < pending.size(); ++i) {
            Band *sd = pending[i];
            Band *master = sd->Master();
            // No master, or the detail band as master, means the main level; otherwise the master
            // must be a sub-detail that already has a level.
            Level *parent = (!master || master == detail) ? m_main : m_levelOf.value(master);
            if (!parent)
                continue;
            auto level = std::make_unique<Level>();
            level->dataBand = sd;
            level->dataSet = sd->DataSet();
            level->depth = parent->depth + 1;
            parent->subDetails.append(sd);
            m_levelOf.insert(sd, level.get());
            m_levels.push_back(std::move(level));
            if (sd->HeaderBand())
                m_subDetailOfBand.insert(sd->HeaderBand(), sd);
            if (sd->FooterBand())
                m_subDetailOfBand.insert(sd->FooterBand(), sd);
            // Decrementing i keeps the loop on the element that moved into the removed slot.
            pending.removeAt(i--);
            progress = true;
        }
    }

    for (Band *b : m_bands) {
        // A group header that serves as a sub-detail's header prints with that sub-detail, not as
        // a group.
        if (b->Type() != BandType::GroupHeader || m_subDetailOfBand.contains(b))
            continue;
        // A group without an expression never begins: it prints nowhere.
        if (b->expression().isEmpty())
            continue;
        Band *master = b->Master();
        Level *level = (!master || master == detail) ? m_main : m_levelOf.value(master);
        if (!level)
            continue;
        // Groups keep band order, so an earlier group is the outer one: it closes later and opens
        // sooner than those after it.
        level->groups.append(b);
        level->state.append(Level::GroupState{});
        if (b->FooterBand())
            m_groupOfFooter.insert(b->FooterBand(), b);
    }

    // Distinct datasets in a fixed order: level datasets, then DBText datasets, then the report's
    // extra ones. resolve searches them in this order.
    auto addDataSet = [this](ReportDataSet *ds) {
        if (ds && std::find(m_dataSets.begin(), m_dataSets.end(), ds) == m_dataSets.end())
            m_dataSets.push_back(ds);
    };
    for (auto &l : m_levels)
        addDataSet(l->dataSet);
    for (Band *b : m_bands)
        for (ReportItem *i : b->items())
            if (auto *t = qobject_cast<DBText *>(i))
                addDataSet(t->DataSet());
    for (ReportDataSet *ds : m_r.m_extraDataSets)
        addDataSet(ds);
}

ReportDataSet *Engine::contextDataSet(Band *b) const
{
    // Finds the dataset a band's unqualified fields come from. A data band gives its level's
    // dataset, and a sub-detail header or footer gives its sub-detail's. A group footer continues
    // as its header, and a child as its parent. A group header takes its master level's dataset.
    // The walk is capped at 64 steps and otherwise falls back to the report's dataset.
    for (int guard = 0; b && guard < 64; ++guard) {
        if (Level *l = m_levelOf.value(b))
            return l->dataSet;
        if (Band *sd = m_subDetailOfBand.value(b))
            return sd->DataSet();
        if (Band *g = m_groupOfFooter.value(b))
            b = g;
        if (b->Type() == BandType::Child) {
            b = b->ParentBand();
            continue;
        }
        if (b->Type() == BandType::GroupHeader) {
            Band *m = b->Master();
            if (m && m_levelOf.contains(m))
                return m_levelOf.value(m)->dataSet;
        }
        break;
    }
    return m_r.DataSet();
}

// A qualified name looks only in the first dataset with that name, compared without regard to
// case, and throws if the field is not there. An unqualified one tries the band's context dataset,
// then the report's, then every collected dataset. So 'Amount' in a sub-detail band binds to the
// sub-detail's field before the main one.
Expression::FieldRef Engine::resolve(Band *context, const QString &qualifier, const QString &field) const
{
    auto lookIn = [&](ReportDataSet *ds) -> Expression::FieldRef {
        if (!ds)
            return {};
        const int i = ds->FieldIndex(field);
        return i >= 0 ? Expression::FieldRef{ds, i} : Expression::FieldRef{};
    };
    if (!qualifier.isEmpty()) {
        for (ReportDataSet *ds : m_dataSets)
            if (ds->Name().compare(qualifier, Qt::CaseInsensitive) == 0) {
                auto ref = lookIn(ds);
                if (ref.dataSet)
                    return ref;
                break;
            }
        throw sys::Exception(QStringLiteral("Feld '%1.%2' nicht gefunden").arg(qualifier, field));
    }
    if (auto ref = lookIn(contextDataSet(context)); ref.dataSet)
        return ref;
    if (auto ref = lookIn(m_r.DataSet()); ref.dataSet)
        return ref;
    for (ReportDataSet *ds : m_dataSets)
        if (auto ref = lookIn(ds); ref.dataSet)
            return ref;
    throw sys::Exception(QStringLiteral("Feld '%1' nicht gefunden").arg(field));
}

void Engine::bindAll()
{
    // A sum is fed by the records of the deepest dataset its argument reads.
    auto chooseDriver = [this](const std::vector<ReportDataSet *> &used) -> ReportDataSet * {
        // Among equally deep datasets, the first one in used wins, since the comparison is strict.
        // When no used dataset has a level, for example when the argument reads no field, the
        // report's dataset drives the sum.
        ReportDataSet *best = nullptr;
        int bestDepth = -1;
        for (ReportDataSet *ds : used)
            for (auto &l : m_levels)
                if (l->dataSet == ds && l->depth > bestDepth) {
                    best = ds;
                    bestDepth = l->depth;
                }
        return best ? best : m_r.DataSet();
    };
    for (Band *b : m_bands) {
        // Group expressions bind with the group header as context, so their fields come from the
        // level the group belongs to.
        if (b->Type() == BandType::GroupHeader && !b->expression().isEmpty())
            b->expression().bind([&](const QString &q, const QString &f) { return resolve(b, q, f); },
                                 chooseDriver);
        for (ReportItem *i : b->items()) {
            if (auto *e = qobject_cast<Expr *>(i)) {
                e->expression().bind([&](const QString &q, const QString &f) { return resolve(b, q, f); },
                                     chooseDriver);
                if (e->expression().hasAggregates())
                    m_aggregates.append(e);
            } else if (auto *t = qobject_cast<DBText *>(i)) {
                // A DBText with no dataset or an unknown field fails here, before any page is
                // produced.
                if (!t->DataSet() || t->DataSet()->FieldIndex(t->DataField()) < 0)
                    throw sys::Exception(QStringLiteral("Feld '%1' nicht gefunden").arg(t->DataField()));
            }
        }
    }
}

void Engine::accumulate(ReportDataSet *ds)
{
    for (Expr *e : std::as_const(m_aggregates))
        e->expression().accumulate(ds);
}

// ---- walking the data ----------------------------------------------------------------------

void Engine::runLevel(Level &level, bool isMain)
{
    ReportDataSet *ds = level.dataSet;
    // States reset on each run of a level, so a sub-detail's groups start fresh for every master
    // record.
    for (auto &s : level.state)
        s = {};
    ds->First();
    while (!ds->Eof()) {
        // Group headers print before the record is added to the sums; the data band prints after,
        // so a sum in the detail band includes the current record.
        openGroups(level);
        accumulate(ds);
        if (level.dataBand)
            printBand(level.dataBand, false);
        for (Band *sd : std::as_const(level.subDetails))
            runSubDetail(sd);
        if (isMain)
            ++m_processed;
        ds->Next();
        // Groups that end here print their footers on their own last record.
        const int from = ds->Eof() ? 0 : changedGroup(level);
        // A result of -1 means no group changed, so nothing closes.
        if (from >= 0) {
            // The dataset steps back only when some closing group has a footer. After the footers
            // print, Next returns the walk to the record it stood on.
            const bool back = footerDue(level, from);
            if (back)
                ds->Prior();
            closeGroups(level, from);
            if (back)
                ds->Next();
        }
    }
}

void Engine::runSubDetail(Band *sd)
{
    Level *level = m_levelOf.value(sd);
    ReportDataSet *ds = sd->DataSet();
    if (!level || !ds || !sd->Enabled())
        return;
    // An empty sub-detail prints neither its header nor its footer.
    ds->First();
    if (ds->Eof())
        return;
    printBand(sd->HeaderBand(), false);
    runLevel(*level, false);
    printBand(sd->FooterBand(), false);
}

int Engine::changedGroup(const Level &level) const
{
    for (int i = 0; i < level.groups.size(); ++i) {
        Band *g = level.groups[i];
        // A disabled group never reports a change. A group not yet open counts as changed, so the
        // first record opens every enabled group.
        if (g->Enabled() && (!level.state[i].open || level.state[i].value != g->expression().evaluate()))
            return i;
    }
    return -1;
}

bool Engine::footerDue(const Level &level, int from) const
{
    for (int i = from; i < level.state.size(); ++i)
        if (level.state[i].open && level.groups[i]->FooterBand())
            return true;
    return false;
}

void Engine::openGroups(Level &level)
{
    // With groups Country then City, a new city closes and reopens City only; a new country closes
    // City, then Country, and reopens both.
    const int changed = changedGroup(level);
    if (changed < 0)
        return;
    closeGroups(level, changed);
    for (int i = changed; i < level.groups.size(); ++i) {
        Band *g = level.groups[i];
        if (!g->Enabled())
            continue;
        level.state[i].open = true;
        level.state[i].value = g->expression().evaluate();
        printBand(g, false);
    }
}

void Engine::closeGroups(Level &level, int from)
{
    // Innermost first, so footers nest inside those of outer groups.
    for (int i = int(level.groups.size()) - 1; i >= from; --i) {
        if (!level.state[i].open)
            continue;
        level.state[i].open = false;
        printBand(level.groups[i]->FooterBand(), false);
    }
}

// ---- bands on pages ------------------------------------------------------------------------

QString Engine::textOf(TextItem *t) const
{
    if (auto *l = qobject_cast<Label *>(t))
        return l->Caption();
    if (auto *d = qobject_cast<DBText *>(t)) {
        ReportDataSet *ds = d->DataSet();
        const int i = ds ? ds->FieldIndex(d->DataField()) : -1;
        if (i < 0)
            return QString();
        // With a mask, the typed field value is formatted; without one, the dataset's own display
        // text is used.
        if (!d->Mask().isEmpty())
            return formatValue(ds->FieldValue(i), d->Mask());
        return ds->DisplayText(i);
    }
    if (auto *e = qobject_cast<Expr *>(t)) {
        // A mask-less expression that is a single field prints that field's display text, like a
        // DBText; anything else is evaluated and formatted.
        if (e->Mask().isEmpty()) {
            const auto ref = e->expression().singleField();
            if (ref.dataSet)
                return ref.dataSet->DisplayText(ref.index);
        }
        return formatValue(e->expression().evaluate(), e->Mask());
    }
    if (auto *s = qobject_cast<SysData *>(t)) {
        QString value;
        switch (s->Data()) {
        case SysDataKind::Date:
            value = sys::DateToStr(sys::Clock::today());
            break;
        case SysDataKind::Time:
            value = sys::TimeToStr(sys::Clock::time());
            break;
        case SysDataKind::DateTime:
            value = sys::DateTimeToStr(sys::Clock::now());
            break;
        case SysDataKind::PageNumber:
            value = QString::number(m_pageNo);
            break;
        case SysDataKind::ReportTitle:
            value = m_r.ReportTitle();
            break;
        }
        // The item's own text is a prefix to the system value.
        return s->Text() + value;
    }
    return QString();
}

// Nothing prints past the band's edges: a text wider than the room left is cut there, a wrapping
// one wraps inside it.
void Engine::keepInside(LaidText &lt, TextItem *t, double width)
{
    // Clamps the rect to the band's width: a 50 mm text at x = 40 in a 60 mm band becomes 40 to 60
    // mm. A wrapping text then re-wraps to 20 mm; any other text is clipped. A rect lying wholly
    // outside keeps no lines.
    const double left = std::max(0.0, lt.rect.left());
    const double right = std::min(width, lt.rect.right());
    if (left <= lt.rect.left() + Epsilon && right >= lt.rect.right() - Epsilon)
        return;
    if (right - left <= Epsilon) {
        lt.lines.clear();
        return;
    }
    if (t->WordWrap()) {
        lt.lines = wrapText(lt.font, lt.text, right - left);
        if (t->AutoStretch())
            lt.rect.setHeight(std::max(lt.rect.height(), lt.lines.size() * lt.lineHeight));
    } else {
        lt.clip = true;
    }
    lt.rect.setLeft(left);
    lt.rect.setRight(right);
}

QList<LaidText> Engine::layTexts(Band *b, double width) const
{
    QList<LaidText> out;
    for (ReportItem *i : b->items()) {
        auto *t = qobject_cast<TextItem *>(i);
        if (!t || !t->Enabled())
            continue;
        LaidText lt;
        lt.item = t;
        lt.font = t->effectiveFont();
        lt.text = textOf(t);
        lt.lineHeight = lineHeightMm(lt.font);
        auto *sys = qobject_cast<SysData *>(t);
        lt.pageNumber = sys && sys->Data() == SysDataKind::PageNumber;
        const QRectF bounds = t->Bounds();
        // A zero height falls back to one line height.
        const double h = bounds.height() > 0 ? bounds.height() : lt.lineHeight;
        double w = bounds.width();
        double x = bounds.x();
        lt.clip = false;
        if (t->WordWrap() && w > 0) {
            lt.lines = wrapText(lt.font, lt.text, w);
            if (t->AutoStretch())
                lt.rect = QRectF(x, bounds.y(), w, std::max(h, lt.lines.size() * lt.lineHeight));
            else {
                lt.rect = QRectF(x, bounds.y(), w, h);
                lt.clip = true;
            }
        } else if (t->AutoSize()) {
            // Auto-size fits the width to the text. Right or centre alignment keeps the designed
            // box's right edge or centre in place: a box at x = 10 with w = 40 and a 30 mm
            // right-aligned text gives x = 20.
            lt.lines = QStringList{lt.text};
            const double tw = textWidthMm(lt.font, lt.text);
            if (t->Alignment() & Qt::AlignRight)
                x = x + w - tw;
            else if (t->Alignment() & Qt::AlignHCenter)
                x = x + (w - tw) / 2;
            w = tw;
            lt.rect = QRectF(x, bounds.y(), w, h);
        } else {
            lt.lines = QStringList{lt.text};
            lt.rect = QRectF(x, bounds.y(), w, h);
            lt.clip = true;
        }
        // Alignment to the band replaces the designed x with the band's right edge, centre or left
        // edge.
        if (t->AlignToBand()) {
            if (t->Alignment() & Qt::AlignRight)
                lt.rect.moveLeft(width - lt.rect.width());
            else if (t->Alignment() & Qt::AlignHCenter)
                lt.rect.moveLeft((width - lt.rect.width()) / 2);
            else
                lt.rect.moveLeft(0);
        }
        keepInside(lt, t, width);
        out.append(lt);
    }
    return out;
}

double Engine::bandHeight(Band *b, const QList<LaidText> &texts, double) const
{
    // The designed height grows to the lowest enabled text, shape or picture.
    double h = b->Height();
    for (const LaidText &lt : texts)
        h = std::max(h, lt.rect.bottom());
    for (ReportItem *i : b->items())
        if ((qobject_cast<Shape *>(i) || qobject_cast<Picture *>(i)) && i->Enabled())
            h = std::max(h, i->Bounds().bottom());
    return h;
}

void Engine::resetAfterPrint(Band *b)
{
    // Sums in items flagged ResetAfterPrint restart, so each printing of the band shows only
    // records since the last one.
    for (ReportItem *i : b->items())
        if (auto *e = qobject_cast<Expr *>(i); e && e->ResetAfterPrint())
            e->expression().resetAggregates();
}

bool Engine::printBand(Band *b, bool fullWidth)
{
    // BeforePrint may veto the band. A vetoed band still resets its sums, and its children are
    // skipped.
    if (!b || !b->Enabled())
        return false;
    bool print = true;
    if (b->BeforePrint)
        b->BeforePrint(b, print);
    if (!print) {
        resetAfterPrint(b);
        return false;
    }
    fullWidth = fullWidth || isFullWidth(b->Type());
    placeBand(b, fullWidth);
    resetAfterPrint(b);
    // Children take the parent's full-width setting.
    for (Band *child : m_children.value(b))
        printBand(child, fullWidth);
    return true;
}

void Engine::placeBand(Band *b, bool fullWidth, std::optional<double> fixedY)
{
    const BandType type = b->Type();
    // Fixed bands go where they are put: they skip the fit checks and splitting below.
    const bool fixed = type == BandType::PageHeader || type == BandType::PageFooter
                       || type == BandType::Title || type == BandType::ColumnHeader;
    const double width = fullWidth ? bodyWidth() : columnWidth();
    QList<LaidText> texts = layTexts(b, width);
    QList<LaidShape> shapes;
    for (ReportItem *i : b->items())
        if ((qobject_cast<Shape *>(i) || qobject_cast<Picture *>(i)) && i->Enabled())
            shapes.append({i, i->Bounds()});
    const double height = bandHeight(b, texts, width);

    if (!fixed && !fixedY) {
        // True once the current column holds something below its column header.
        const bool columnUsed = m_y > m_columnStart + Epsilon;
        // ForceNewColumn acts only in a column already used. ForceNewPage acts only for a group
        // header after the page body has begun, so a group at the top of a page does not leave an
        // empty page.
        if (b->ForceNewColumn() && columnUsed && !fullWidth)
            nextColumn();
        else if (type == BandType::GroupHeader && b->ForceNewPage() && m_bodyStarted)
            newPage();
        // A full-width band goes below the lowest point any column reached.
        if (fullWidth)
            m_y = std::max(m_y, m_pageMaxY);
        const bool atTop = fullWidth ? !m_bodyStarted : m_y <= m_columnStart + Epsilon;
        // A band that fits on an empty page goes there whole; a taller one is split.
        const bool fitsAPage = m_y + height <= m_bodyBottom + Epsilon
                               || height <= m_bodyBottom - m_columnStart + Epsilon;
        // Example: with the body bottom at 270, y at 250 and a 30 mm band not at the top, if 30 mm
        // fits below the column start the band moves on and prints whole. Otherwise it stays and
        // is split.
        if (m_y + height > m_bodyBottom + Epsilon && !atTop && fitsAPage)
            moveOn(fullWidth);
        if (m_y + height > m_bodyBottom + Epsilon) {
            splitBand(b, fullWidth, width, texts, shapes, height);
            return;
        }
    }

    // With fixedY (the page footer) m_y is left as it is.
    const double y0 = fixedY ? *fixedY : m_y;
    emitPiece(b, fullWidth, width, y0, 0, height, texts, shapes);
    if (!fixedY) {
        m_y = y0 + height;
        m_pageMaxY = std::max(m_pageMaxY, m_y);
        if (!fixed)
            m_bodyStarted = true;
    }
}

// Writes the part of a band from `offset` (mm below the band's top) at y0 on the page.
void Engine::emitPiece(Band *b, bool fullWidth, double width, double y0, double offset, double height,
                       QList<LaidText> &texts, const QList<LaidShape> &shapes)
{
    const PageSetup &ps = m_r.Page();
    // With 60 mm columns and 5 mm spacing, the second column (index 1) starts at leftMargin + 65.
    const double x0 = ps.leftMargin + (fullWidth ? 0 : m_column * (columnWidth() + ps.columnSpace));
    // Items are relative to the band. Subtracting offset lifts a continued piece, so what lay
    // offset mm into the band prints at y0.
    const double dy = y0 - offset;
    Page &page = m_printer.lastPage();

    page.bands.append({b->objectName(), b->Type(), QRectF(x0, y0, width, height)});
    for (LaidText &lt : texts) {
        // Page numbers are read now, when the page they land on is known.
        if (lt.pageNumber)
            lt.lines = QStringList{lt.text = textOf(lt.item)};
        PageItem pi;
        pi.kind = PageItem::Kind::Text;
        pi.rect = lt.rect.translated(x0, dy);
        pi.text = lt.text;
        pi.lines = lt.lines;
        pi.lineHeight = lt.lineHeight;
        pi.font = lt.font;
        pi.alignment = lt.item->Alignment();
        pi.clip = lt.clip;
        pi.band = b->objectName();
        pi.name = lt.item->objectName();
        page.items.append(pi);
        addFrame(page, pi.rect, lt.item->frame(), b->objectName());
    }
    for (const LaidShape &ls : shapes) {
        const QRectF r = ls.rect.translated(x0, dy);
        PageItem pi;
        pi.band = b->objectName();
        pi.name = ls.item->objectName();
        if (auto *picture = qobject_cast<Picture *>(ls.item)) {
            pi.kind = PageItem::Kind::Picture;
            pi.rect = r;
            // Recorded at 96 dpi; rendering scales it into the rectangle.
            pi.pictureSize = QSizeF(r.width() * 96 / 25.4, r.height() * 96 / 25.4);
            // A 25.4 mm square becomes 96 by 96 units. An empty size skips drawing.
            if (picture->OnDraw && !pi.pictureSize.isEmpty()) {
                QPainter painter(&pi.picture);
                picture->OnDraw(painter, QRectF(QPointF(0, 0), pi.pictureSize));
            }
            page.items.append(pi);
            continue;
        }
        // shapes holds only shapes and pictures, and pictures were handled above.
        auto *s = static_cast<Shape *>(ls.item);
        pi.penWidth = s->PenWidth();
        switch (s->Kind()) {
        case ShapeKind::HorzLine:
            pi.kind = PageItem::Kind::Line;
            // A horizontal line is drawn across the rectangle's vertical centre, a vertical line
            // down its horizontal centre.
            pi.rect = QRectF(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            break;
        case ShapeKind::VertLine:
            pi.kind = PageItem::Kind::Line;
            pi.rect = QRectF(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
            break;
        case ShapeKind::Rectangle:
            pi.kind = PageItem::Kind::Rectangle;
            pi.rect = r;
            break;
        case ShapeKind::Circle:
            pi.kind = PageItem::Kind::Ellipse;
            pi.rect = r;
            break;
        }
        page.items.append(pi);
    }
    addFrame(page, QRectF(x0, y0, width, height), b->frame(), b->objectName());
}

// A band taller than the rest of the page: what fits is printed here, the rest continues in the
// next column or on the next page (with its headers), as often as needed. Wrapped texts break
// between lines; an item that would be cut moves on whole.
void Engine::splitBand(Band *b, bool fullWidth, double width, QList<LaidText> texts, QList<LaidShape> shapes,
                       double height)
{
    // How far into the band, in mm, earlier pieces have printed.
    double offset = 0;
    // Each pass prints one piece; the guard caps the passes.
    for (int guard = 0; guard < 100000; ++guard) {
        const double atTopY = fullWidth ? m_columnTop : m_columnStart;
        // Whether this piece starts at the top of an empty column or page.
        const bool fresh = fullWidth ? !m_bodyStarted || m_y <= atTopY + Epsilon : m_y <= atTopY + Epsilon;
        // Band-relative position where room runs out: offset 0, y 250 and a bottom at 270 give a
        // cut at 20.
        const double cut = offset + std::max(0.0, m_bodyBottom - m_y);
        if (height <= cut + Epsilon) {
            emitPiece(b, fullWidth, width, m_y, offset, height - offset, texts, shapes);
            m_y += height - offset;
            m_pageMaxY = std::max(m_pageMaxY, m_y);
            m_bodyStarted = true;
            return;
        }
        QList<LaidText> now, later;
        for (const LaidText &lt : std::as_const(texts)) {
            if (lt.rect.bottom() <= cut + Epsilon) {
                now.append(lt);
                continue;
            }
            if (lt.rect.top() >= cut - Epsilon) {
                later.append(lt);
                continue;
            }
            // How many whole lines fit above the cut: a text at top 10, a cut at 20 and 4.5 mm
            // lines give 2.
            const int fit = lt.lineHeight > 0
                ? std::min<int>(int(lt.lines.size()), int((cut - lt.rect.top() + Epsilon) / lt.lineHeight))
                : 0;
            // A clipped text, or one where no line or every line fits, is not broken; it moves
            // whole to the cut.
            if (fit > 0 && fit < lt.lines.size() && !lt.clip) {
                LaidText head = lt;
                head.lines = lt.lines.mid(0, fit);
                head.text = head.lines.join(QLatin1Char('\n'));
                head.rect.setHeight(fit * lt.lineHeight);
                LaidText tail = lt;
                tail.lines = lt.lines.mid(fit);
                tail.text = tail.lines.join(QLatin1Char('\n'));
                // The tail starts at the cut, the top of the next piece.
                tail.rect = QRectF(lt.rect.left(), cut, lt.rect.width(), tail.lines.size() * lt.lineHeight);
                now.append(head);
                later.append(tail);
            } else {
                LaidText moved = lt;
                moved.rect.moveTop(cut);
                later.append(moved);
            }
        }
        QList<LaidShape> shapesNow, shapesLater;
        for (const LaidShape &ls : std::as_const(shapes)) {
            const QRectF &r = ls.rect;
            auto *shape = qobject_cast<Shape *>(ls.item);
            // A horizontal line counts as a point at its centre. A rectangle or circle crossing
            // the cut stays whole in this piece.
            const bool point = shape && shape->Kind() == ShapeKind::HorzLine;
            const double top = point ? r.center().y() : r.top();
            const double bottom = point ? r.center().y() : r.bottom();
            if (bottom <= cut + Epsilon)
                shapesNow.append(ls);
            else if (top >= cut - Epsilon)
                shapesLater.append(ls);
            else if (shape && shape->Kind() == ShapeKind::VertLine) {
                shapesNow.append({ls.item, QRectF(r.left(), r.top(), r.width(), cut - r.top())});
                shapesLater.append({ls.item, QRectF(r.left(), cut, r.width(), r.bottom() - cut)});
            } else if (!shape) {
                // A picture is never cut: it moves on whole.
                shapesLater.append({ls.item, r.translated(0, cut - r.top())});
            } else
                shapesNow.append(ls);
        }
        if (now.isEmpty() && shapesNow.isEmpty() && fresh) {
            // Nothing fits even on an empty page (a single line taller than the page): print it
            // here all the same, so that the report ends.
            emitPiece(b, fullWidth, width, m_y, offset, height - offset, texts, shapes);
            m_y += height - offset;
            m_pageMaxY = std::max(m_pageMaxY, m_y);
            m_bodyStarted = true;
            return;
        }
        // A piece with nothing in it is not written.
        if (!now.isEmpty() || !shapesNow.isEmpty()) {
            emitPiece(b, fullWidth, width, m_y, offset, cut - offset, now, shapesNow);
            m_bodyStarted = true;
        }
        // The rest of this column counts as used.
        m_y = m_bodyBottom;
        m_pageMaxY = std::max(m_pageMaxY, m_y);
        // What moved on keeps its place below the cut; the band's own height too.
        double rest = cut;
        for (const LaidText &lt : std::as_const(later))
            rest = std::max(rest, lt.rect.bottom());
        for (const LaidShape &ls : std::as_const(shapesLater))
            rest = std::max(rest, ls.rect.bottom());
        // The band may grow when moved items end lower than its old height.
        height = std::max(height, rest);
        texts = later;
        shapes = shapesLater;
        offset = cut;
        // The next pass starts from the new column's or page's y.
        moveOn(fullWidth);
    }
}

void Engine::startPage()
{
    // Order matters: the page header, then the title on page 1, then the column header, each below
    // the last; the column top and start are taken after them.
    ++m_pageNo;
    m_printer.addPage();
    const PageSetup &ps = m_r.Page();
    m_y = ps.topMargin;
    m_pageMaxY = m_y;
    m_column = 0;
    m_bodyStarted = false;
    // The body ends above the bottom margin and the page footer's designed height.
    m_bodyBottom = paperHeight() - ps.bottomMargin;
    Band *footer = m_r.band(BandType::PageFooter);
    if (footer && footer->Enabled())
        m_bodyBottom -= footer->Height();

    Band *header = m_r.band(BandType::PageHeader);
    if (header && (m_pageNo > 1 || header->PrintOnFirstPage()))
        printBand(header, true);
    if (m_pageNo == 1)
        printBand(m_r.band(BandType::Title), true);
    // Without a column header, columns start right below the title or page header.
    m_columnTop = m_y;
    m_columnStart = m_y;
    if (Band *ch = m_r.band(BandType::ColumnHeader)) {
        printBand(ch, false);
        m_columnStart = m_y;
    }
}

void Engine::finishPage(bool last)
{
    Band *footer = m_r.band(BandType::PageFooter);
    // Without PrintOnLastPage the last page has no footer. Sums in the footer reset even if
    // BeforePrint vetoes it.
    if (footer && footer->Enabled() && (!last || footer->PrintOnLastPage())) {
        bool print = true;
        if (footer->BeforePrint)
            footer->BeforePrint(footer, print);
        if (print) {
            const double width = bodyWidth();
            const double h = bandHeight(footer, layTexts(footer, width), width);
            // Placed so its bottom meets the bottom margin: paper 297, margin 10 and height 15
            // give y = 272.
            placeBand(footer, true, paperHeight() - m_r.Page().bottomMargin - h);
        }
        resetAfterPrint(footer);
    }
    // 150 of 400 records gives 37; the value stays below 100 until the last page.
    const int progress = last ? 100 : (m_total > 0 ? std::min(99, m_processed * 100 / m_total) : 0);
    m_printer.pageFinished(progress);
}

void Engine::nextColumn()
{
    const int n = std::max(1, m_r.Page().columns);
    // Past the last column, the band continues on a new page in the first column.
    if (m_column + 1 >= n) {
        newPage();
        return;
    }
    ++m_column;
    m_y = m_columnTop;
    if (Band *ch = m_r.band(BandType::ColumnHeader))
        printBand(ch, false);
    m_columnStart = m_y;
}

void Engine::newPage()
{
    finishPage(false);
    startPage();
}

void Engine::moveOn(bool fullWidth)
{
    if (fullWidth) {
        newPage();
        // A full-width band starts below whatever the new page already holds.
        m_y = std::max(m_y, m_pageMaxY);
    } else {
        nextColumn();
    }
}

void Engine::run()
{
    const PageSetup &ps = m_r.Page();
    const bool landscape = ps.orientation == Orientation::Landscape;
    m_out.landscape = landscape;
    // Landscape swaps the paper's width and height.
    m_out.paperSize = landscape ? QSizeF(ps.paper.height(), ps.paper.width()) : ps.paper;
    m_printer.beginPreparation(m_r.ReportTitle(), m_out);

    bool printReport = true;
    if (m_r.BeforePrint)
        m_r.BeforePrint(&m_r, printReport);
    if (!printReport) {
        m_printer.finishPreparation();
        return;
    }

    collect();
    // Bound controls stop following the walk; not on a master, whose detail would stop
    // following too.
    std::vector<ReportDataSet *> quiet;
    // Datasets are distinct, and only those of levels without sub-details are listed.
    for (auto &l : m_levels)
        if (l->dataSet && l->subDetails.isEmpty()
            && std::find(quiet.begin(), quiet.end(), l->dataSet) == quiet.end())
            quiet.push_back(l->dataSet);
    for (ReportDataSet *ds : quiet)
        ds->DisableControls();
    // Its destructor re-enables the quieted datasets on any exit from run, including a return or
    // an exception.
    struct Restore
    {
        std::vector<ReportDataSet *> &quiet;
        ~Restore()
        {
            for (ReportDataSet *ds : quiet)
                ds->EnableControls();
        }
    } restore{quiet};

    // Binding needs the levels and datasets gathered by collect.
    bindAll();
    ReportDataSet *main = m_r.DataSet();
    bool empty = true;
    if (main) {
        main->First();
        empty = main->Eof();
        m_total = main->RecordCount();
    }
    // With no main records and PrintIfEmpty unset, no page is produced at all.
    if (empty && !m_r.PrintIfEmpty()) {
        m_printer.finishPreparation();
        return;
    }
    startPage();
    if (!empty)
        runLevel(*m_main, true);
    if (Band *summary = m_r.band(BandType::Summary))
        printBand(summary, true);
    finishPage(true);
    m_printer.finishPreparation();
}

void Report::Prepare()
{
    Engine engine(*this);
    // On any exception the printer's preparation is finished before the exception is rethrown.
    try {
        engine.run();
    } catch (...) {
        m_printer->finishPreparation();
        throw;
    }
}

} // namespace platform::report
