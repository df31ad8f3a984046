#pragma once
// The record button and label: green while idle, red with the elapsed time while recording;
// a press starts or stops the recording.

#include <QWidget>

#include <string>

namespace corvala::program {
struct Program;
}

namespace corvala::record {

class RecordPanel : public QWidget {
    Q_OBJECT
  public:
    explicit RecordPanel(program::Program& context, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {150, 20}; }

  public slots:
    void refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    program::Program& context_;
    std::string paintedLabel_;
};

} // namespace corvala::record
