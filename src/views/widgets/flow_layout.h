/*
 * Declares FlowLayout, a QLayout that places its items at their size hints in rows that wrap, with
 * horizontal and vertical spacings kept per layout. It reports a height for each width, so its
 * parent can give it the height that its wrapped rows need.
 */
#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Lays its items out left to right and wraps to a new line when the width runs out (groups of chips).
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
    ~FlowLayout() override;

    void setHorizontalSpacing(int spacing)
    {
        m_hSpace = spacing;
        // Invalidating makes the next layout pass place the items again with the new spacing.
        invalidate();
    }
    void setVerticalSpacing(int spacing)
    {
        m_vSpace = spacing;
        invalidate();
    }
    int horizontalSpacing() const { return m_hSpace; }
    int verticalSpacing() const { return m_vSpace; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int doLayout(const QRect &rect, bool testOnly) const;

    // Owned by the layout, deleted by its destructor.
    QList<QLayoutItem *> m_items;
    int m_hSpace;
    int m_vSpace;
};
