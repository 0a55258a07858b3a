#pragma once
#include <vector>

#include "net/Evaluation.h"

// The numbers of "Проверка сети" for one matrix, flat: whether there is a usable network, the samples
// classified, the correct ones, the skipped ones, the 25 counts row by row (label, then the recognised
// class), and per class its support and its precision, recall and F1 as a defined flag and a value each.
inline std::vector<double> EvaluationNumbers(bool usable, const TConfusion& confusion)
{
    std::vector<double> numbers = {usable ? 1.0 : 0.0, static_cast<double>(confusion.Classified()),
                                   static_cast<double>(confusion.Correct()),
                                   static_cast<double>(confusion.Skipped)};
    for (int label = 0; label < ContactClassCount; ++label)
        for (int contact = 0; contact < ContactClassCount; ++contact)
            numbers.push_back(static_cast<double>(confusion.Counts[label][contact]));
    for (int k = 0; k < ContactClassCount; ++k)
    {
        numbers.push_back(static_cast<double>(confusion.LabelTotal(k)));
        for (const TRatio ratio : {Precision(confusion, k), Recall(confusion, k), F1(confusion, k)})
            numbers.insert(numbers.end(), {ratio.Defined ? 1.0 : 0.0, ratio.Value});
    }
    return numbers;
}
