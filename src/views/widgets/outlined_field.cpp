/*
 * Wraps an editor in a box with a small caption above its text, in one of two looks fixed at
 * construction. Outlined draws a rounded outline whose top edge runs through the middle of the
 * caption, with a gap where the caption sits. Filled paints a grey rounded box with the caption
 * laid out above the editor inside it. The field takes the editor as its child, removes its frame
 * and background, and filters its focus events so the caption and the box are repainted whenever
 * focus changes.
 */
#include "views/widgets/outlined_field.h"

#include "views/base/shades.h"
#include "views/base/theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int labelInset = 12; // from the box's left edge to the label
const QColor fill = shades::grey300; // a filled box, as the filled line edits are

} // namespace

OutlinedField::OutlinedField(const QString &label, QWidget *editor, QWidget *parent, Look look, int radius)
    : QWidget(parent), m_editor(editor), m_label(new QLabel(label, this)), m_look(look), m_radius(radius)
{
    // The caption's name is built from the editor's, so the editor needs its object name before it
    // is passed in.
    m_label->setObjectName(editor->objectName() + u"CaptionLabel"_s);
    m_label->setTextFormat(Qt::PlainText);
    QFont small = m_label->font();
    small.setPixelSize(12);
    m_label->setFont(small);
    // In the outlined look, 4 px on each side of the caption keep the gap cut in the outline clear
    // of the text.
    m_label->setContentsMargins(look == Look::Outlined ? 4 : 0, 0, 4, 0);
    m_label->setBuddy(editor);
    paintLabel();
    m_label->adjustSize();

    editor->setParent(this);
    theme::setRole(editor, theme::Role::None);
    editor->setAccessibleName(label);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setFrame(false);
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        text->setFrameShape(QFrame::NoFrame);
    editor->setStyleSheet(u"background: transparent; border: none; font-size: 16px;"_s);
    editor->installEventFilter(this);

    auto *column = new QVBoxLayout(this);
    if (look == Look::Outlined) {
        // The outline starts halfway down the caption, the same half paintEvent uses, so the
        // editor begins 8 px below that line.
        const int top = m_label->sizeHint().height() / 2;
        column->setContentsMargins(labelInset, top + 8, labelInset, 8);
    } else {
        // The label is laid out above the text, inside the box.
        column->setContentsMargins(labelInset, 8, labelInset, 8);
        column->setSpacing(2);
        // Only the filled look puts the caption in the layout; the outlined caption floats and is
        // placed by resizeEvent.
        column->addWidget(m_label);
    }
    column->addWidget(editor);
}

void OutlinedField::setRadius(int radius)
{
    m_radius = radius;
    update();
}

void OutlinedField::setLabel(const QString &label)
{
    m_label->setText(label);
    m_label->adjustSize();
    m_editor->setAccessibleName(label);
    update();
}

void OutlinedField::paintLabel()
{
    QPalette labelPalette = m_label->palette();
    // Only the filled look turns the caption indigo on focus; the outlined look shows focus
    // through a thicker indigo outline instead.
    const bool accent = m_look == Look::Filled && m_editor->hasFocus();
    labelPalette.setColor(QPalette::WindowText, accent ? colours::indigo : shades::grey700);
    m_label->setPalette(labelPalette);
}

bool OutlinedField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        paintLabel();
        update();
    }
    // Events are observed, not consumed, so the editor still receives its focus events.
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::resizeEvent(QResizeEvent *event)
{
    if (m_look == Look::Outlined) {
        // At x 8, the caption's 4 px left margin puts its text at the 12 px inset; raise keeps it
        // above the editor.
        m_label->move(labelInset - 4, 0);
        m_label->raise();
    }
    QWidget::resizeEvent(event);
}

void OutlinedField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look == Look::Filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        return;
    }
    const bool focused = m_editor->hasFocus();
    const qreal width = focused ? 2 : 1;
    const qreal top = m_label->sizeHint().height() / 2.0;
    // Insetting by half the pen width keeps a 2 px focused outline inside the widget, and the top
    // edge sits at the caption's middle.
    const QRectF box = QRectF(rect()).adjusted(width / 2, top, -width / 2, -width / 2);
    // The outline breaks where the label sits on it.
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(m_label->geometry())));
    painter.setPen(QPen(focused ? colours::indigo : shades::grey500, width));
    painter.drawRoundedRect(box, m_radius, m_radius);
}
