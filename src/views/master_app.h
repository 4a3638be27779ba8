#pragma once

#include <QWidget>

// The page of a signed-in user.
class MasterAppScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit MasterAppScreen(QWidget *parent = nullptr);
};
