#pragma once

#include "support/optional_text.h"
#include "views/widgets/card.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;

// The card that the files of an order, a customer, an employee and a model are made of: full width, white, corners
// rounded 14, a faint shadow, 16 units of padding. With a title, it begins with a header row (the icon and the
// title in bold, both in the icon colour) and a divider; the content goes into body() under them.
class SectionCard : public Card
{
    Q_OBJECT
public:
    // Without a title: content only.
    explicit SectionCard(QWidget *parent = nullptr);
    // `icon` is a code point of the icon font; the colour defaults to the accent.
    SectionCard(const QString &title, char16_t icon, const QColor &colour, QWidget *parent = nullptr);
    SectionCard(const QString &title, char16_t icon, QWidget *parent = nullptr);

    // The header's title label (nullptr without a title), e.g. to change the count it shows.
    QLabel *titleLabel() const { return m_title; }

private:
    QLabel *m_title = nullptr;
};

namespace section_card {

// A thin light grey line across the card.
QWidget *divider(QWidget *parent = nullptr);

// A key figure: a small grey icon beside a small grey caption, and under them the value in semi-bold, in
// `valueColour` (dark grey when invalid). The value label's objectName is `valueObjectName` when given.
QWidget *keyInfo(char16_t icon, const QString &caption, const QString &value, const QColor &valueColour = QColor(),
                 const QString &valueObjectName = QString(), QWidget *parent = nullptr);

// The contact part of a file's identity card: a divider, then a row for each of the phone (blue), the email (teal)
// and the address (orange) that is present, a tinted icon badge beside the value, wrapped and selectable
// ("phoneLabel", "emailLabel", "addressLabel").
void addContacts(SectionCard *card, const OptionalText &phone, const OptionalText &email, const OptionalText &address);

} // namespace section_card
