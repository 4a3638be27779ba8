#include "views/widgets/search_field.h"

#include "views/icons.h"
#include "views/theme.h"
#include "views/widgets/field_icons.h"
#include "views/widgets/shades.h"

#include <QAction>

using namespace Qt::StringLiterals;

SearchField::SearchField(const QString &hint, QWidget *parent) : QLineEdit(parent), m_clear(new QAction(this))
{
    setObjectName(u"searchLineEdit"_s);
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setClearButtonEnabled(false);
    setStyleSheet(
        theme::sheet(u"QLineEdit { background: @grey100; border: none; border-radius: 12px; padding: 10px 6px;"
                     " font-size: 15px; color: @onSurface; }"_s));

    // The search icon only says what the field is for: the field's name says it to assistive technologies.
    field_icons::decorate(this, icons::icon(icons::search, shades::grey600));

    m_clear->setObjectName(u"clearSearchAction"_s);
    m_clear->setIcon(icons::icon(icons::close, shades::grey600));
    m_clear->setText(u"Effacer"_s);
    m_clear->setToolTip(u"Effacer"_s);
    addAction(m_clear, QLineEdit::TrailingPosition);
    // The field shows the button of an action added to it whatever the action's state, and follows only the
    // changes that come after: hide it once it is in place.
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] {
        clear();
        setFocus(Qt::OtherFocusReason);
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
}
