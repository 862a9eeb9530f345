/*
 * A dialog that edits a chart's two axis titles, the two axis ranges, and one series' line colour
 * and width, starting from the values the chart holds when it opens. apply() copies every field
 * back into the chart and replots. OK applies and closes, Apply applies and leaves the dialog
 * open, and Cancel closes without applying what was edited since the last apply; earlier applies
 * stay in the chart. chosen_ holds the picked colour, and only the colour button changes it.
 */
#include "plotassist/chart_editor.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <qcustomplot.h>

namespace {

// The range is set before the value, because a new QDoubleSpinBox only accepts 0 to 99.99; an axis
// bound of 500 set first would be clamped to 99.99.
QDoubleSpinBox* rangeBox(double value, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(-1e12, 1e12);
    box->setDecimals(4);
    box->setValue(value);
    return box;
}

// The button shows the colour's name on that colour, with its text in a contrasting shade: navy
// #000080 has lightness 64 and gets white text, while silver #c0c0c0 has lightness 192 and gets
// black text.
void showColour(QPushButton* button, const QColor& colour) {
    button->setText(colour.name());
    button->setStyleSheet(QString("background-color: %1; color: %2")
                              .arg(colour.name(), colour.lightness() < 128 ? "white" : "black"));
}

} // namespace

ChartEditor::ChartEditor(QCustomPlot* chart, QCPGraph* series, QWidget* parent)
    : QDialog(parent), chart_(chart), series_(series), chosen_(series->pen().color()) {
    setWindowTitle("Editing Chart1");
    auto* form = new QFormLayout(this);
    xTitle_ = new QLineEdit(chart->xAxis->label(), this);
    yTitle_ = new QLineEdit(chart->yAxis->label(), this);
    xMin_ = rangeBox(chart->xAxis->range().lower, this);
    xMax_ = rangeBox(chart->xAxis->range().upper, this);
    yMin_ = rangeBox(chart->yAxis->range().lower, this);
    yMax_ = rangeBox(chart->yAxis->range().upper, this);
    width_ = new QSpinBox(this);
    width_->setRange(1, 10);
    // A fractional pen width is truncated and raised to at least 1: 2.7 shows as 2, and a 0
    // (cosmetic) pen shows as 1.
    width_->setValue(std::max(1, static_cast<int>(series->pen().widthF())));
    colour_ = new QPushButton(this);
    showColour(colour_, chosen_);
    connect(colour_, &QPushButton::clicked, this, [this] {
        // A cancelled colour dialog returns an invalid colour, which leaves chosen_ and the button
        // as they were.
        const QColor c = QColorDialog::getColor(chosen_, this, "Line Colour");
        if (c.isValid()) {
            chosen_ = c;
            showColour(colour_, c);
        }
    });
    form->addRow("Bottom axis title", xTitle_);
    form->addRow("Bottom axis minimum", xMin_);
    form->addRow("Bottom axis maximum", xMax_);
    form->addRow("Left axis title", yTitle_);
    form->addRow("Left axis minimum", yMin_);
    form->addRow("Left axis maximum", yMax_);
    form->addRow("Line width", width_);
    form->addRow("Line colour", colour_);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &ChartEditor::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ChartEditor::apply() {
    chart_->xAxis->setLabel(xTitle_->text());
    chart_->yAxis->setLabel(yTitle_->text());
    // Each axis range is set only when its minimum is strictly below its maximum, so a minimum of
    // 5 with a maximum of 5 leaves that axis's range unchanged, while the titles are still
    // applied.
    if (xMin_->value() < xMax_->value())
        chart_->xAxis->setRange(xMin_->value(), xMax_->value());
    if (yMin_->value() < yMax_->value())
        chart_->yAxis->setRange(yMin_->value(), yMax_->value());
    // The pen takes the whole-number width from the spin box, so applying replaces any fractional
    // width the series had.
    series_->setPen(QPen(chosen_, width_->value()));
    chart_->replot();
}
