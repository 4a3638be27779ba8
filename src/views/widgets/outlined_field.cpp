#include "views/widgets/outlined_field.h"

#include "views/theme.h"
#include "views/widgets/shades.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int labelInset = 12; // from the box's left edge to the label

} // namespace

OutlinedField::OutlinedField(const QString &label, QWidget *editor, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_label(new QLabel(label, this))
{
    m_label->setObjectName(editor->objectName() + u"CaptionLabel"_s);
    m_label->setTextFormat(Qt::PlainText);
    QFont small = m_label->font();
    small.setPixelSize(12);
    m_label->setFont(small);
    m_label->setContentsMargins(4, 0, 4, 0);
    m_label->setBuddy(editor);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, shades::grey700);
    m_label->setPalette(labelPalette);
    m_label->adjustSize();

    editor->setParent(this);
    editor->setAccessibleName(label);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setFrame(false);
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        text->setFrameShape(QFrame::NoFrame);
    editor->setStyleSheet(u"background: transparent; font-size: 16px;"_s);
    editor->installEventFilter(this);

    auto *column = new QVBoxLayout(this);
    const int top = m_label->sizeHint().height() / 2;
    column->setContentsMargins(labelInset, top + 8, labelInset, 8);
    column->addWidget(editor);
}

bool OutlinedField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::resizeEvent(QResizeEvent *event)
{
    m_label->move(labelInset - 4, 0);
    m_label->raise();
    QWidget::resizeEvent(event);
}

void OutlinedField::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void OutlinedField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_editor->hasFocus();
    const qreal width = focused ? 2 : 1;
    const qreal top = m_label->sizeHint().height() / 2.0;
    const QRectF box = QRectF(rect()).adjusted(width / 2, top, -width / 2, -width / 2);
    // The outline breaks where the label sits on it.
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(m_label->geometry())));
    painter.setPen(QPen(focused ? colours::indigo : shades::grey500, width));
    painter.drawRoundedRect(box, m_radius, m_radius);
}
