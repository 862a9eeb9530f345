#include "analysis/batch/jobs/handed_job_steps.h"

void HandedJobSteps::status(const std::string& text) {
    hand_.step([&] { steps_.status(text); });
}

bool HandedJobSteps::begin(const std::string& jobName, int profile) {
    bool bypass = false;
    hand_.run([&] { bypass = steps_.begin(jobName, profile); });
    return bypass;
}

bool HandedJobSteps::loadParameters(const std::string& parameterPath, const std::string* parameterText,
                                    const JobInputs& inputs, std::string& why) {
    bool loaded = false;
    hand_.run([&] { loaded = steps_.loadParameters(parameterPath, parameterText, inputs, why); });
    return loaded;
}

JobPlan HandedJobSteps::plan(const std::string& dataPath, bool bypass) {
    JobPlan plan;
    hand_.run([&] { plan = steps_.plan(dataPath, bypass); });
    return plan;
}

int HandedJobSteps::process(const std::string& dataPath, bool bypass, JobOutputsOwner& outputs,
                            std::vector<std::string>& fault) {
    const int result = steps_.process(dataPath, bypass, outputs, fault);
    // A step that saw the stop (it handles the window's events itself) may end the processing
    // with its own result: the job still ends as a stopped job, neither failed nor moved.
    if (hand_.stopped())
        throw JobCutShort{};
    return result;
}

bool HandedJobSteps::savePicture(const std::string& path, std::string& why, bool& shown) {
    bool saved = false;
    hand_.run([&] { saved = steps_.savePicture(path, why, shown); });
    return saved;
}

void HandedJobSteps::end(int result) {
    hand_.run([&] { steps_.end(result); });
}
