#include "views/widgets/field_icons.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

namespace field_icons {
namespace {

constexpr int iconSide = 16; // the size the toolkit gives a line edit's own icons
constexpr int iconGap = 6; // on each side of the icon

// Paints the icon once the field has painted itself.
class Decoration final : public QObject
{
public:
    Decoration(QLineEdit *field, const QIcon &icon) : QObject(field), m_field(field), m_icon(icon)
    {
        const QMargins margins = field->textMargins();
        field->setTextMargins(margins.left() + iconSide + 2 * iconGap, margins.top(), margins.right(),
                              margins.bottom());
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::Paint || m_painting)
            return false;
        m_painting = true;
        // The field's own painting first: QObject::event is the public door to it.
        static_cast<QObject *>(m_field)->event(event);
        m_painting = false;
        QStyleOptionFrame option;
        option.initFrom(m_field);
        option.lineWidth = m_field->hasFrame() ? m_field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QRect contents = m_field->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_field);
        const QRect box(contents.left() + m_field->textMargins().left() - iconSide - iconGap,
                        contents.top() + (contents.height() - iconSide) / 2, iconSide, iconSide);
        // As a picture, which the icon keeps, not drawn again at each paint of the field (each key typed in it).
        QPainter painter(m_field);
        painter.drawPixmap(box,
                           m_icon.pixmap(box.size(), m_field->devicePixelRatio(),
                                         m_field->isEnabled() ? QIcon::Normal : QIcon::Disabled));
        return true;
    }

private:
    QLineEdit *m_field;
    QIcon m_icon;
    bool m_painting = false;
};

} // namespace

QAction *picker(QLineEdit *field, const QIcon &icon, const QString &name, std::function<void()> open)
{
    QAction *action = field->addAction(icon, QLineEdit::LeadingPosition);
    action->setObjectName(field->objectName() + u"PickerAction"_s);
    action->setText(name);
    action->setToolTip(name);
    QObject::connect(action, &QAction::triggered, field, [open = std::move(open)] { open(); });
    return action;
}

void decorate(QLineEdit *field, const QIcon &icon)
{
    new Decoration(field, icon);
}

} // namespace field_icons
