#pragma once
// Sorting the rows of a grid by the text of one column, as a click on its header does.
// Letters compare without regard to case (ASCII only; other bytes by value), equal texts keep
// their order, and each row is moved once, so 100 000 rows sort in a blink.

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace corvala::text {

// <0, 0 or >0 as a sorts before, with or after b.
int compareText(const std::string& a, const std::string& b);

// `text(row)` gives the column's text of a row.
template <typename Row, typename Text>
void sortRowsByText(std::vector<Row>& rows, Text text, bool ascending) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = compareText(text(rows[a]), text(rows[b]));
        return ascending ? c < 0 : c > 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (std::size_t index : order)
        sorted.push_back(std::move(rows[index]));
    rows = std::move(sorted);
}

// The direction of a grid's next header sort: each click reverses the one before, starting
// ascending, whichever column was clicked.
class SortToggle {
  public:
    bool next() { return ascending_ = !ascending_; }

  private:
    bool ascending_ = false;
};

} // namespace corvala::text
