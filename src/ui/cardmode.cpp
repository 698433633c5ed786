/*
 * Draws the card toolbar icons from a table of painting functions keyed by name, caching each
 * drawn icon, and keeps the three mode-dependent buttons in step with a card window's edit mode.
 * CardModeButtons reads the viewing tool tips from its actions when built. Both begin and end set
 * the mode, then go through show, which swaps images and tips, enables or disables New Blank and
 * updates the optional label. The other helpers give the mode's status text and the read-only look
 * of a box.
 */
#include "cardmode.h"

#include "ui/shortcuttips.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <functional>

namespace snv::ui {

namespace {

// Icons are drawn on a 24 by 24 pixmap; every coordinate in the drawing functions below assumes
// this size.
constexpr int Size = 24;
const QColor Ink(0x2f, 0x4f, 0x7f);
const QColor Paper(0xfa, 0xfa, 0xf4);
const QColor Alert(0xb0, 0x30, 0x30);

// A filled arrow on the middle row, with its tip at (tipX, 12) and its base from y 5 to 19 at
// baseX; tipX < baseX points left, e.g. triangle(6, 18) for Previous.
QPolygonF triangle(double tipX, double baseX)
{
    return QPolygonF({QPointF(tipX, 12), QPointF(baseX, 5), QPointF(baseX, 19)});
}

// An 11 by 15 sheet with its top-left corner at (x, y) and two text lines; the Paper brush it sets
// stays in effect for whatever the caller draws next.
void page(QPainter &p, double x, double y)
{
    p.setBrush(Paper);
    p.drawRect(QRectF(x, y, 11, 15));
    p.drawLine(QPointF(x + 3, y + 5), QPointF(x + 8, y + 5));
    p.drawLine(QPointF(x + 3, y + 9), QPointF(x + 8, y + 9));
}

void bin(QPainter &p)
{
    p.setBrush(QColor(0xd8, 0xdc, 0xe4));
    p.drawRect(QRectF(7, 8, 10, 12));
    p.drawLine(QPointF(5, 6), QPointF(19, 6));
    p.drawLine(QPointF(10, 4), QPointF(14, 4));
}

// Replaces the painter's pen with a thick red round-capped one, which anything drawn after it in
// the same drawing also uses.
void cross(QPainter &p)
{
    p.setPen(QPen(Alert, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 13), QPointF(21, 21));
    p.drawLine(QPointF(21, 13), QPointF(13, 21));
}

void eye(QPainter &p)
{
    QPainterPath lid;
    lid.moveTo(2, 12);
    lid.quadTo(12, 2, 22, 12);
    lid.quadTo(12, 22, 2, 12);
    p.setBrush(Paper);
    p.drawPath(lid);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
}

using Drawing = std::function<void(QPainter &)>;

// Built once on the first call; a key that is missing from this table makes CardImage return a
// null icon.
const QHash<QString, Drawing> &drawings()
{
    static const QHash<QString, Drawing> all{
        {QStringLiteral("First"),
         [](QPainter &p) {
             p.drawPolygon(triangle(6, 18));
             p.drawRect(QRectF(3, 5, 2, 14));
         }},
        {QStringLiteral("Previous"), [](QPainter &p) { p.drawPolygon(triangle(6, 18)); }},
        {QStringLiteral("Next"), [](QPainter &p) { p.drawPolygon(triangle(18, 6)); }},
        {QStringLiteral("Last"),
         [](QPainter &p) {
             p.drawPolygon(triangle(18, 6));
             p.drawRect(QRectF(19, 5, 2, 14));
         }},
        {QStringLiteral("NewBlank"), [](QPainter &p) { page(p, 6, 4); }},
        {QStringLiteral("NewCopy"),
         [](QPainter &p) {
             page(p, 3, 2);
             page(p, 9, 7);
         }},
        {QStringLiteral("Edit"),
         [](QPainter &p) {
             page(p, 3, 4);
             p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(20, 6), QPointF(11, 18));
         }},
        {QStringLiteral("Save"),
         [](QPainter &p) {
             p.drawRect(QRectF(4, 4, 16, 16));
             p.setBrush(Paper);
             p.drawRect(QRectF(8, 4, 8, 6));
             p.drawRect(QRectF(7, 13, 10, 7));
         }},
        {QStringLiteral("Trash"), [](QPainter &p) { bin(p); }},
        {QStringLiteral("Delete"),
         [](QPainter &p) {
             page(p, 3, 3);
             cross(p);
         }},
        {QStringLiteral("Name"),
         [](QPainter &p) {
             p.drawEllipse(QPointF(12, 8), 4, 4);
             // Qt angles are in sixteenths of a degree, so 180 * 16 spans the upper half of the 16
             // by 14 rectangle, drawn as shoulders below the head.
             p.drawChord(QRectF(4, 13, 16, 14), 0, 180 * 16);
         }},
        {QStringLiteral("Explore"),
         [](QPainter &p) {
             p.setBrush(QColor(0xe8, 0xc0, 0x60));
             p.drawRect(QRectF(3, 7, 18, 12));
             p.drawRect(QRectF(3, 5, 7, 3));
         }},
        {QStringLiteral("View"), [](QPainter &p) { eye(p); }},
        {QStringLiteral("Remove"),
         [](QPainter &p) {
             page(p, 3, 3);
             p.setPen(QPen(Alert, 3));
             p.drawLine(QPointF(12, 17), QPointF(22, 17));
         }},
    };
    return all;
}

} // namespace

QIcon CardImage(const QString &key)
{
    // Only successful drawings are cached; an unknown key returns a null icon each time and is
    // never stored.
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const auto drawing = drawings().constFind(key);
    if (drawing == drawings().cend())
        return {};
    // Starts transparent so only the strokes show; each drawing begins with an Ink pen 1.2 wide
    // and an Ink fill, which the helpers may change.
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Ink, 1.2));
    painter.setBrush(Ink);
    (*drawing)(painter);
    painter.end();
    return cache[key] = QIcon(pixmap);
}

void SetCardImage(QAction *action, const QString &key)
{
    action->setIcon(CardImage(key));
    // Keeps the key on the action, so code holding only the action can tell which image it shows.
    action->setProperty("image", key);
}

void SetCardTip(QAction *action, const QString &tip)
{
    SetToolTipWithShortcut(action, tip);
}

QString CardModeText(CardMode mode)
{
    switch (mode) {
    case CardMode::Editing:
        return QStringLiteral("Edit Mode");
    case CardMode::New:
        return QStringLiteral("New Card");
    default:
        return QStringLiteral("View Mode (read-only)");
    }
}

// Only plain text edits and line edits get the read-only flag; any other widget gets just the
// palette change.
void ShowAsReadOnly(QWidget *box, bool readOnly)
{
    if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        text->setReadOnly(readOnly);
    else if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setReadOnly(readOnly);
    // Starts from the application palette for this widget rather than the box's own, so switching
    // back to editing restores the normal Base colour.
    QPalette palette = QApplication::palette(box);
    if (readOnly)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

// The viewing tips are read before end() runs, because show() overwrites the tips while changing
// and needs these to switch back.
CardModeButtons::CardModeButtons(QAction *newBlank, QAction *newCopyTrash, QAction *editSave, QLabel *modeLabel)
    : m_newBlank(newBlank), m_newCopyTrash(newCopyTrash), m_editSave(editSave),
      m_copyTip(ToolTipWithoutShortcut(newCopyTrash)), m_editTip(ToolTipWithoutShortcut(editSave)),
      m_modeLabel(modeLabel)
{
    end();
}

void CardModeButtons::begin(CardMode mode)
{
    m_mode = mode;
    show();
}

void CardModeButtons::end()
{
    m_mode = CardMode::Viewing;
    show();
}

void CardModeButtons::show()
{
    // Editing and New both count as changing: begin(CardMode::New) gives Trash and Save and
    // disables New Blank, and end() reverses all of it.
    const bool changing = m_mode != CardMode::Viewing;
    SetCardImage(m_newCopyTrash, changing ? QStringLiteral("Trash") : QStringLiteral("NewCopy"));
    SetCardImage(m_editSave, changing ? QStringLiteral("Save") : QStringLiteral("Edit"));
    SetCardTip(m_newCopyTrash, changing ? QStringLiteral("Discard the changes to this card") : m_copyTip);
    SetCardTip(m_editSave, changing ? QStringLiteral("Save the changes to this card") : m_editTip);
    m_newBlank->setEnabled(!changing);
    if (m_modeLabel)
        m_modeLabel->setText(CardModeText(m_mode));
}

} // namespace snv::ui
