/*
 * Builds the cards that detail screens are made of, and the pieces that go inside them. The plain
 * constructor sets the shared look and spacing. The titled constructors build on it by adding a
 * header row and a divider. The free functions in section_card build detached widgets or rows and
 * hand them to the caller or to a card's body(). addContacts depends on the card's body() layout
 * already being in place, so it is called after construction.
 */
#include "views/widgets/section_card.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/chip.h"
#include "views/widgets/labels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The shared look of every section card. It is built once per construction and passed to the Card
// base, so it applies before any content is added.
CardStyle sectionStyle()
{
    CardStyle style;
    style.radius = 14;
    style.shadow = CardStyle::Shadow::Faint;
    return style;
}

} // namespace

// Every constructor passes through this one, so padding 16 and spacing 8 between body items apply
// with or without a title. The card stretches across the width and keeps its preferred height.
SectionCard::SectionCard(QWidget *parent) : Card(sectionStyle(), parent)
{
    setPadding(16);
    body()->setSpacing(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The header is added to body() first, so any content the caller adds afterwards lands under the
// divider.
SectionCard::SectionCard(const QString &title, char16_t icon, const QColor &colour, QWidget *parent)
    : SectionCard(parent)
{
    auto *header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(labels::glyph(icon, 20, colour, this));
    m_title = labels::wrapped(title, 16, QFont::Bold, colour, this);
    m_title->setObjectName(u"sectionTitleLabel"_s);
    // A stretch factor of 1 gives the title all the width the 20-pixel glyph leaves, so a long
    // title wraps instead of widening the card.
    header->addWidget(m_title, 1);
    body()->addLayout(header);
    body()->addWidget(section_card::divider(this));
}

// Delegates with colours::indigo, so the icon and the title share that colour.
SectionCard::SectionCard(const QString &title, char16_t icon, QWidget *parent)
    : SectionCard(title, icon, colours::indigo, parent)
{
}

namespace section_card {

QWidget *divider(QWidget *parent)
{
    // NoFrame draws no border of its own. The 1-pixel height filled with the palette's Window
    // colour is the whole line.
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    // Without auto-fill the frame would not paint its Window colour, and the line would stay
    // invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, shades::grey200);
    line->setPalette(palette);
    return line;
}

QWidget *keyInfo(char16_t icon, const QString &caption, const QString &value, const QColor &valueColour,
                 const QString &valueObjectName, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addWidget(labels::glyph(icon, 14, shades::grey600, box));
    top->addWidget(labels::wrapped(caption, 12, QFont::Normal, shades::grey600, box), 1);
    column->addLayout(top);
    // An invalid valueColour, such as the default QColor(), falls back to grey800.
    QLabel *shown
        = labels::wrapped(value, 14, QFont::DemiBold, valueColour.isValid() ? valueColour : shades::grey800, box);
    // An empty name leaves the label's objectName untouched, so callers can skip naming it.
    if (!valueObjectName.isEmpty())
        shown->setObjectName(valueObjectName);
    column->addWidget(shown);
    return box;
}

void addContacts(SectionCard *card, const OptionalText &phone, const OptionalText &email, const OptionalText &address)
{
    // The entries hold references to the caller's three arguments, so no text is copied before the
    // presence test.
    const struct
    {
        const OptionalText &value;
        char16_t icon;
        QColor colour;
        QString name;
    } contacts[] = {
        {phone, icons::phone, colours::blue, u"phoneLabel"_s},
        {email, icons::email, colours::teal, u"emailLabel"_s},
        {address, icons::locationOn, colours::orange, u"addressLabel"_s},
    };
    // The divider is added even when all three values are absent, leaving the divider with no rows
    // under it.
    card->body()->addWidget(divider(card));
    for (const auto &contact : contacts) {
        // An absent value produces no row at all, so the rows that remain keep the order phone,
        // email, address.
        if (!contact.value)
            continue;
        auto *row = new QHBoxLayout();
        row->setSpacing(12);
        row->addWidget(
            new IconBadge(contact.icon, 18, contact.colour, shades::withOpacity(contact.colour, 0.10), 34, 8, card));
        row->addWidget(labels::wrapped(*contact.value, 15, QFont::Normal, shades::grey800, card, contact.name), 1);
        card->body()->addLayout(row);
    }
}

} // namespace section_card
