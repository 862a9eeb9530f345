/*
 * Checks AnnotationTable's row list, its lookup by text and position, removal by index, and
 * helpers that turn removal marks into indices and build list labels.
 */
#include "analysis/workbench/display/annotation_table.h"

#include <gtest/gtest.h>

TEST(AnnotationTable, RowsIdsAndDuplicates) {
    AnnotationTable t;
    t.append("peak", 500.5, 10, 0, 7);
    t.append("Left Arrow", 510, 11, 2, 8);
    EXPECT_TRUE(t.holds("peak", 500.5, 10));
    EXPECT_FALSE(t.holds("peak", 500.5, 11));
    AnnotationRow gone = t.removeAt(0);
    EXPECT_EQ(gone.plot, 7);
    t.append("third", 1, 2, 1, 9);
    EXPECT_EQ(t.rows()[0].text, "Left Arrow");
    // Ids are not reused or renumbered, so the row added after a removal gets 2.
    EXPECT_EQ(t.rows()[1].id, 2); // the count after it was added; ids are not renumbered
}

TEST(AnnotationTable, MarkedRowsCountOnlyWhatRemains) {
    // Each index is counted after the earlier removals. Marks at rows 1 and 2 give 1 and 1,
    // because removing row 1 moves row 2 to index 1.
    EXPECT_EQ(MarkedRemovalRows({false, true, true, false}), (std::vector<int>{1, 1}));
    EXPECT_EQ(MarkedRemovalRows({true, false, true}), (std::vector<int>{0, 1}));
    EXPECT_TRUE(MarkedRemovalRows({false, false}).empty());
}

TEST(AnnotationTable, ListLabelColumns) {
    AnnotationRow row{3, "Up Arrow", 500.25, -1.5, 4, 11};
    std::string label = TextListLabel(0, row);
    EXPECT_EQ(label, "\033p20c1\033p115cUp Arrow\033p220c500.250000\033p295c-1.500000\033p360c5");
}
