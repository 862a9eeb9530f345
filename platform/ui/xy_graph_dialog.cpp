// The XY-graph popup: a small modal dialog with the points drawn as a line.
#include "platform/ui/popups_qt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace ui::detail {

void runXyGraphDialog(const std::string& title, const std::vector<double>& x, const std::vector<double>& y) {
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* plot = new QCustomPlot(&dialog);
    plot->setMinimumSize(480, 320);
    const std::size_t n = std::min(x.size(), y.size());
    QVector<double> xs(x.begin(), x.begin() + n), ys(y.begin(), y.begin() + n);
    // A curve keeps the points in the order given, as a polyline.
    auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
    curve->setData(xs, ys);
    curve->setPen(QPen(Qt::blue));
    plot->rescaleAxes();
    layout->addWidget(plot);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

} // namespace ui::detail
