/*
 * Checks how labelled samples are counted into a matrix of label against recognised class, and the
 * ratios taken from that matrix. The tests with a network draw random samples and compare the
 * counts and the cell lists for a whole set with a plain loop that recognises one sample at a
 * time; matrices of parts are added up and compared with the matrix of the whole. Samples whose
 * label is no contact class are counted as skipped and stay out of the matrix. The last test needs
 * no network: it fills a matrix by hand and covers the ratios with a zero denominator.
 */
#include "net/Evaluation.h"
#include "NetFixture.h"
#include "common/Random.h"
#include "net/RecognitionNet.h"
#include "samples/LearnPattern.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A 3-20-6 network with random weights in -2..2: its classes change across the readings below.
class EvaluationTest : public NetFixture
{
  protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        UseProgramParams();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // a network that did not connect.
        ASSERT_EQ(Net.Connect(), 0);
        Net.RandomizeWeights(2.0f);
    }

    // count samples with readings spread over -1.5..1.5 and labels cycling through labels.
    static std::vector<TPatternElem> Samples(std::size_t count, const std::vector<int>& labels)
    {
        std::vector<TPatternElem> samples(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            // The labels repeat in order, which lets a test work out how often each occurs. The
            // list must not be empty, as its size is the divisor, and its values must fit in 8
            // bits with a sign.
            samples[i].Label = static_cast<std::int8_t>(labels[i % labels.size()]);
            // A draw of 0 gives -1.5 and one of 3000 gives 1.5, in steps of 0.001.
            const auto draw = [] { return static_cast<float>(RandomBelow(3001)) / 1000.0f - 1.5f; };
            samples[i].Reading.Fx = draw();
            samples[i].Reading.Fz = draw();
            samples[i].Reading.My = draw();
        }
        return samples;
    }

    TRecognitionNet Net{3, 20, 6};
};

TEST_F(EvaluationTest, EverySampleLandsWhereRecognizePutsIt)
{
    // 2500 samples cross two batch boundaries; labels outside 0 to 4 are skipped, not classified.
    const std::vector<TPatternElem> samples = Samples(2500, {0, 1, 2, 3, 4, -1, 5, 127, -128});
    TConfusion expected;
    int classesSeen[ContactClassCount] = {};
    for (const TPatternElem& sample : samples)
    {
        // The label is used as a row index below, so this check has to come first: -128 or 127
        // would index outside the matrix.
        if (!IsContactClass(sample.Label))
        {
            ++expected.Skipped;
            continue;
        }
        Net.SetInput(sample.Reading);
        const ContactClass contact = Net.Recognize();
        ++expected.Counts[sample.Label][contact];
        classesSeen[contact] = 1;
    }
    ASSERT_GE(classesSeen[0] + classesSeen[1] + classesSeen[2] + classesSeen[3] + classesSeen[4], 3)
        << "the network must give several classes for the test to tell them apart";

    const TConfusion confusion = ClassifySamples(Net, samples);
    for (int label = 0; label < ContactClassCount; ++label)
        for (int contact = 0; contact < ContactClassCount; ++contact)
            EXPECT_EQ(confusion.Counts[label][contact], expected.Counts[label][contact])
                << "label " << label << ", class " << contact;
    EXPECT_EQ(confusion.Skipped, expected.Skipped);
    // 2500 is 277 cycles of nine labels and seven labels more. Each cycle has four unusable ones,
    // which makes 1110 skipped samples and leaves 1390 in the matrix.
    EXPECT_EQ(confusion.Skipped, 277u * 4 + 2); // 277 whole cycles, then -1 and 5 of the last seven labels
    EXPECT_EQ(confusion.Classified() + confusion.Skipped, 2500u);
}

TEST_F(EvaluationTest, SetWithoutUsableLabelsGivesAnEmptyMatrix)
{
    // One set without samples and one of 40 samples with unusable labels only: both leave the
    // matrix at zero, but they differ in the skipped count, 0 and 40.
    for (const std::vector<TPatternElem>& samples : {std::vector<TPatternElem>{}, Samples(40, {-1, 5, 9})})
    {
        const TConfusion confusion = ClassifySamples(Net, samples);
        EXPECT_EQ(confusion.Classified(), 0u);
        EXPECT_EQ(confusion.Skipped, samples.size());
        // Each ratio would be 0/0 here and has to say so through Defined instead of passing for a
        // real zero.
        EXPECT_FALSE(Accuracy(confusion).Defined);
        for (int contact = 0; contact < ContactClassCount; ++contact)
        {
            EXPECT_FALSE(Precision(confusion, contact).Defined);
            EXPECT_FALSE(Recall(confusion, contact).Defined);
            EXPECT_FALSE(F1(confusion, contact).Defined);
        }
    }
}

TEST_F(EvaluationTest, PartsOfASetSumToTheWhole)
{
    // The parts' boundaries fall inside and across the batches, on single samples and on unusable labels;
    // the sum is the whole set's matrix cell for cell, the skipped samples included.
    const std::vector<TPatternElem> samples = Samples(2500, {0, 1, 2, 3, 4, -1, 5, 127, -128});
    const TConfusion whole = ClassifySamples(Net, samples);
    // With 1 each sample is a set of its own; 4000 is more than the set holds, so the first part
    // is already the whole.
    for (const std::size_t part : {std::size_t{1}, std::size_t{7}, std::size_t{256}, std::size_t{1023},
                                   std::size_t{1500}, std::size_t{2500}, std::size_t{4000}})
    {
        SCOPED_TRACE(testing::Message() << "parts of " << part);
        TConfusion sum;
        // The last part may be shorter: in parts of 7, 357 of them cover 2499 samples and the last
        // holds one. Without the minimum it would reach past the end of the samples.
        for (std::size_t first = 0; first < samples.size(); first += part)
            sum.Add(ClassifySamples(Net, samples.data() + first, std::min(part, samples.size() - first)));
        for (int label = 0; label < ContactClassCount; ++label)
            for (int contact = 0; contact < ContactClassCount; ++contact)
                EXPECT_EQ(sum.Counts[label][contact], whole.Counts[label][contact])
                    << "label " << label << ", class " << contact;
        EXPECT_EQ(sum.Skipped, whole.Skipped);
    }
    // Adding an empty part changes nothing; adding a part twice doubles every count.
    TConfusion twice = whole;
    twice.Add(TConfusion{});
    twice.Add(whole);
    EXPECT_EQ(twice.Classified(), 2 * whole.Classified());
    EXPECT_EQ(twice.Correct(), 2 * whole.Correct());
    EXPECT_EQ(twice.Skipped, 2 * whole.Skipped);
}

TEST_F(EvaluationTest, EachCellNamesTheSamplesItCounts)
{
    // Across two batch boundaries and with unusable labels among the samples, every cell lists, in the
    // order of the set, exactly the samples whose label is its row and whose recognised class its column.
    const std::vector<TPatternElem> samples = Samples(2500, {0, 1, 2, 3, 4, -1, 5, 127, -128});
    // The expected cells hold positions in the set, not samples. The loop below goes upwards, so
    // each list is ascending, and the comparison checks the order too.
    std::vector<std::uint32_t> expected[ContactClassCount][ContactClassCount];
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        if (!IsContactClass(samples[i].Label))
            continue;
        Net.SetInput(samples[i].Reading);
        expected[samples[i].Label][Net.Recognize()].push_back(static_cast<std::uint32_t>(i));
    }
    const TConfusion confusion = ClassifySamples(Net, samples);
    int offDiagonalCells = 0;
    for (int label = 0; label < ContactClassCount; ++label)
        for (int answer = 0; answer < ContactClassCount; ++answer)
        {
            SCOPED_TRACE(testing::Message() << "label " << label << ", answer " << answer);
            const std::vector<std::uint32_t> cell = SamplesInCell(Net, samples, label, answer);
            EXPECT_EQ(cell, expected[label][answer]);
            // Ties the two functions together: a cell's list must be as long as the count that the
            // matrix shows for it.
            EXPECT_EQ(cell.size(), confusion.Counts[label][answer]);
            // Counts the cells with samples off the diagonal, where label and answer differ. If
            // almost all answers were right, a mix-up of rows and columns would go unnoticed.
            offDiagonalCells += label != answer && !cell.empty() ? 1 : 0;
        }
    ASSERT_GE(offDiagonalCells, 3)
        << "the network must confuse several classes for the test to tell cells apart";
}

TEST_F(EvaluationTest, CellOutsideTheMatrixHoldsNoSamples)
{
    const std::vector<TPatternElem> samples = Samples(200, {0, 1, 2, 3, 4, -1, 5});
    const struct
    {
        // -1 and 5 lie just outside the matrix on either side. Samples labelled -1 and 5 are in
        // the set, so a search that only compared labels, without checking the range, could return
        // some.
        int Label, Answer;
    } cells[] = {{-1, 0}, {5, 0}, {0, -1}, {0, 5}, {127, 127}, {-128, 2}};
    for (const auto& c : cells)
        EXPECT_TRUE(SamplesInCell(Net, samples, c.Label, c.Answer).empty()) << c.Label << ", " << c.Answer;
    // A valid cell, but a set without samples.
    EXPECT_TRUE(SamplesInCell(Net, std::vector<TPatternElem>{}, 0, 0).empty());
}

TEST(ConfusionTest, RatiosOfAKnownMatrix)
{
    TConfusion confusion;
    // Rows: labels; columns: recognised classes. Class 3 is never recognised and class 4 never labelled.
    const std::uint64_t counts[ContactClassCount][ContactClassCount] = {
        {8, 2, 0, 0, 0}, {1, 3, 0, 0, 0}, {0, 0, 0, 0, 5}, {0, 0, 4, 0, 0}, {0, 0, 0, 0, 0},
    };
    for (int label = 0; label < ContactClassCount; ++label)
        for (int contact = 0; contact < ContactClassCount; ++contact)
            confusion.Counts[label][contact] = counts[label][contact];

    // 8 + 2 + 1 + 3 + 5 + 4 = 23 samples, of which 8 + 3 = 11 lie on the diagonal.
    EXPECT_EQ(confusion.Classified(), 23u);
    EXPECT_EQ(confusion.Correct(), 11u);
    EXPECT_DOUBLE_EQ(Accuracy(confusion).Value, 11.0 / 23.0);

    // Precision divides the diagonal cell by its column, recall by its row. Class 0 has 8 of a
    // column of 9 and of a row of 10, class 1 has 3 of a column of 5 and of a row of 4. F1 equals
    // twice the diagonal cell over row plus column, for class 1 6/9, so it stays defined while
    // either sum is above zero, as for classes 3 and 4.
    const struct
    {
        int Contact;
        std::uint64_t Support;
        bool PrecisionDefined, RecallDefined, F1Defined;
        double Precision, Recall, F1;
    } cases[] = {
        {0, 10, true, true, true, 8.0 / 9.0, 0.8, 2.0 * (8.0 / 9.0) * 0.8 / (8.0 / 9.0 + 0.8)},
        {1, 4, true, true, true, 0.6, 0.75, 2.0 * 0.6 * 0.75 / 1.35},
        {2, 5, true, true, true, 0.0, 0.0, 0.0},  // recognised only for others' samples: F1 0, not 0/0
        {3, 4, false, true, true, 0.0, 0.0, 0.0}, // never recognised: F1 0, though precision is 0/0
        {4, 0, true, false, true, 0.0, 0.0, 0.0}, // recognised 5 times without a sample: F1 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Contact);
        // The row sum: how many samples carry this label, whatever class they were given.
        EXPECT_EQ(confusion.LabelTotal(c.Contact), c.Support);
        const TRatio precision = Precision(confusion, c.Contact);
        const TRatio recall = Recall(confusion, c.Contact);
        const TRatio f1 = F1(confusion, c.Contact);
        ASSERT_EQ(precision.Defined, c.PrecisionDefined);
        ASSERT_EQ(recall.Defined, c.RecallDefined);
        ASSERT_EQ(f1.Defined, c.F1Defined);
        // Compared for undefined ratios as well, so their value has to be 0 and not NaN, which
        // would fail the comparison.
        EXPECT_DOUBLE_EQ(precision.Value, c.Precision);
        EXPECT_DOUBLE_EQ(recall.Value, c.Recall);
        EXPECT_DOUBLE_EQ(f1.Value, c.F1);
    }
}
} // namespace
