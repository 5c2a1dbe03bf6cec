#pragma once
// Texts the tracking wizard composes from its pages: the default names of the
// output datasets, the name of a displayed result and the job description.

#include <QString>

namespace Kalvor {

class HuxTrackStopCriteriaWidget;
class HuxTrackingOutputPage;
struct HuxTrackingReference;

// "_" + snap mode, then "_delshort10tr"/"_dellong10tr", "_dt8" + "_dyn15",
// "_dA10", "_ddt3" for the criteria that are on.
QString outputNameTail(const HuxTrackStopCriteriaWidget& criteria);
// Snap mode, then "_delshort10"/"_dellong10", "_dt8", "_ddt3" for the criteria that are on.
QString displayNameTail(const HuxTrackStopCriteriaWidget& criteria);
// Clears the five names and fills those that fit the object: "2D" + tail for
// a 2D line, "INL", "CRL", "INL_DIA", "CRL_DIA" + tail for a whole cube.
void fillDefaultOutputNames(HuxTrackingOutputPage& page, const HuxTrackingReference& ref,
                            const HuxTrackStopCriteriaWidget& criteria);
// The name a picked-slice or 2D line result is shown under.
QString resultDisplayName(const HuxTrackingReference& ref, const HuxTrackStopCriteriaWidget& criteria);
// The job description lines, each ending in "\n".
QString trackingJobDescription(const QString& seismicText, const HuxTrackingReference& ref,
                               const HuxTrackStopCriteriaWidget& criteria);

} // namespace Kalvor
