/*
 * Builds a bare widget whose flow layout holds one chip per text, in list order, all carrying the
 * same object name. An empty list gives an empty widget.
 */
#include "views/widgets/tag_flow.h"

#include "views/widgets/flow_layout.h"

#include <QWidget>

namespace tag_flow {

QWidget *tags(const QStringList &texts, const ChipStyle &style, const QString &chipName, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *flow = new FlowLayout(box, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : texts) {
        auto *tag = new Chip(text, style, box);
        tag->setObjectName(chipName);
        flow->addWidget(tag);
    }
    return box;
}

} // namespace tag_flow
