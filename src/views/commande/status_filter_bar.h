#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>

class QButtonGroup;

// A choice chip: a rounded label that is checked or not. Checked, it is accent-coloured with a white semi-bold
// label after a check mark (amber unless told otherwise); unchecked, a dark regular label on light grey.
class ChoiceChipButton final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ChoiceChipButton(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void setCheckColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_checkColour;
};

// One row of choice chips, exactly one checked, scrolling sideways when the window is narrow.
class StatusFilterBar final : public QScrollArea
{
    Q_OBJECT
public:
    // `objectNames` names the chips, in the order of `labels`.
    StatusFilterBar(const QStringList &labels, const QStringList &objectNames, QWidget *parent = nullptr);

    void setSelected(const QString &label);
    QString selected() const;
    QList<ChoiceChipButton *> chips() const { return m_chips; }
    // The colour of the checked chip's check mark.
    void setCheckColour(const QColor &colour);

Q_SIGNALS:
    // Another chip was chosen; choosing the chosen one again says nothing.
    void selectedChanged(const QString &label);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    QButtonGroup *m_group;
    QList<ChoiceChipButton *> m_chips;
};
