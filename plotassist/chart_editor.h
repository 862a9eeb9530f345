// The chart editor of the plot assistant: axis titles and ranges, the line's colour and width;
// what the user changes stays in the chart.
#pragma once

#include <QDialog>

class QCustomPlot;
class QCPGraph;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QPushButton;

class ChartEditor : public QDialog {
    Q_OBJECT
public:
    ChartEditor(QCustomPlot* chart, QCPGraph* series, QWidget* parent = nullptr);

private:
    void apply();

    QCustomPlot* chart_;
    QCPGraph* series_;
    QLineEdit* xTitle_;
    QLineEdit* yTitle_;
    QDoubleSpinBox* xMin_;
    QDoubleSpinBox* xMax_;
    QDoubleSpinBox* yMin_;
    QDoubleSpinBox* yMax_;
    QSpinBox* width_;
    QPushButton* colour_;
    QColor chosen_;
};
