#include "views/widgets/search_field.h"

#include "views/base/icons.h"
#include "views/base/shades.h"
#include "views/base/theme.h"
#include "views/widgets/field_icons.h"
#include "views/widgets/labels.h"

#include <QAction>
#include <QFontMetrics>
#include <QHash>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <utility>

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
    m_hint = hint;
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

void SearchField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (text().isEmpty() && !m_composing)
        paintHint();
}

void SearchField::inputMethodEvent(QInputMethodEvent *event)
{
    m_composing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
}

void SearchField::paintHint()
{
    if (m_hint.isEmpty())
        return;
    // The room and the line of the toolkit's line edit for its placeholder text, one line of the field's font
    // centred in its text's room.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    constexpr int horizontalMargin = 2;
    // Measured once per hint and font.
    struct Measure
    {
        int height;
        qreal advance;
    };
    static QHash<std::pair<QString, QFont>, Measure> measures;
    auto measure = measures.constFind({m_hint, font()});
    if (measure == measures.cend()) {
        if (measures.size() > 64)
            measures.clear();
        const QFontMetrics metrics = fontMetrics();
        measure = measures.insert({m_hint, font()},
                                  {qMax(metrics.boundingRect(m_hint).height(), metrics.height()),
                                   QFontMetricsF(font()).horizontalAdvance(m_hint)});
    }
    const QRect line(room.x() + horizontalMargin, room.y() + (room.height() - measure->height + 1) / 2,
                     room.width() - 2 * horizontalMargin, measure->height);
    QPainter painter(this);
    painter.setClipRect(room);
    painter.setPen(palette().placeholderText().color());
    const Qt::Alignment alignment = QStyle::visualAlignment(Qt::LeftToRight, this->alignment());
    labels::drawLine(painter, line, alignment,
                     measure->advance > line.width() ? fontMetrics().elidedText(m_hint, Qt::ElideRight, line.width())
                                                     : m_hint);
}

void SearchField::placeClearButton()
{
    const ButtonRoom room(this);
    m_clearButton->setGeometry(width() - room.width - room.margin, (height() - room.height) / 2, room.width,
                               room.height);
}
