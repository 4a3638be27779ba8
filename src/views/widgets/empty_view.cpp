/*
 * Shows a grey icon above a grey message, held between equal stretches so both sit in the middle
 * of the view; setText() and text() pass straight through to the message label.
 */
#include "views/widgets/empty_view.h"

#include "views/base/icons.h"
#include "views/base/shades.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EmptyView::EmptyView(char16_t icon, const QString &text, QWidget *parent) : QWidget(parent), m_text(new QLabel(this))
{
    setObjectName(u"emptyView"_s);
    // A picture rather than a glyph of text: a screen reader reads the text below, not a private-use character.
    auto *glyph = new QLabel(this);
    glyph->setObjectName(u"emptyIconLabel"_s);
    // Rendered at 80 by 80 logical pixels for the widget's device pixel ratio, so it stays sharp
    // on high-density screens.
    glyph->setPixmap(icons::icon(icon, shades::grey300).pixmap(QSize(80, 80), devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignCenter);

    m_text->setObjectName(u"emptyLabel"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    // A long message breaks across lines instead of needing a wider view.
    m_text->setWordWrap(true);
    m_text->setText(text);
    QFont font = m_text->font();
    font.setPixelSize(16);
    m_text->setFont(font);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::WindowText, shades::grey600);
    m_text->setPalette(textPalette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(glyph);
    column->addWidget(m_text);
    column->addStretch(1);
}

void EmptyView::setText(const QString &text)
{
    m_text->setText(text);
}

QString EmptyView::text() const
{
    return m_text->text();
}
