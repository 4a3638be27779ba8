#include "views/widgets/search_field.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/field_icons.h"

#include <QAction>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The sizes the toolkit gives the buttons of a line edit's actions, from its small icons.
struct ButtonRoom
{
    explicit ButtonRoom(const QWidget *field)
        : icon(field->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, field)), margin(icon / 4),
          width(icon + 6), height(icon + 2)
    {
    }

    int icon;
    int margin;
    int width;
    int height;
};

// The clear button: its icon alone on the field's fill, as the buttons of a line edit's actions paint.
class ClearButton final : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : isDown() ? QIcon::Active : QIcon::Normal;
        const int side = ButtonRoom(parentWidget()).icon;
        QRect box(0, 0, side, side);
        box.moveCenter(rect().center());
        painter.drawPixmap(box, icon().pixmap(box.size(), devicePixelRatio(), mode));
    }
};

} // namespace

SearchField::SearchField(const QString &hint, QWidget *parent)
    : QLineEdit(parent), m_clear(new QAction(this)), m_clearButton(new ClearButton(this))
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
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] {
        clear();
        setFocus(Qt::OtherFocusReason);
    });

    // The action's texts and icon, without the action itself: a button that holds an action takes all of them again
    // at each change of the action, its showing and hiding included. Out of the Tab order, as the buttons of a line
    // edit's own actions are.
    m_clearButton->setObjectName(u"clearSearchToolButton"_s);
    m_clearButton->setIcon(m_clear->icon());
    m_clearButton->setText(m_clear->text());
    m_clearButton->setToolTip(m_clear->toolTip());
    m_clearButton->setAccessibleName(m_clear->text());
    connect(m_clearButton, &QToolButton::clicked, m_clear, &QAction::trigger);
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->hide();
    const QMargins margins = textMargins();
    const ButtonRoom room(this);
    setTextMargins(margins.left(), margins.top(), margins.right() + room.margin + room.width, margins.bottom());
    placeClearButton();

    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        const bool shown = !text.isEmpty();
        if (shown == m_clear->isVisible())
            return;
        m_clear->setVisible(shown);
        m_clearButton->setVisible(shown);
    });
}

void SearchField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeClearButton();
}

void SearchField::placeClearButton()
{
    const ButtonRoom room(this);
    m_clearButton->setGeometry(width() - room.width - room.margin, (height() - room.height) / 2, room.width,
                               room.height);
}
