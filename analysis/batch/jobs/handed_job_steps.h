// The steps of a job that runs beside the window: each of them touches the window's panels, so
// each is handed to the window's thread, and every status is a step boundary where a job the
// window stopped ends (JobCutShort), as does processing that ends once the window stopped it.
// Processing runs on the job's thread: the steps it drives hand their own panel work over (see
// WindowHand).
#pragma once

#include "analysis/batch/jobs/petro_job_runner.h"
#include "analysis/batch/jobs/window_hand.h"

class HandedJobSteps : public JobSteps {
public:
    HandedJobSteps(JobSteps& steps, const WindowHand& hand) : steps_(steps), hand_(hand) {}

    void status(const std::string& text) override;
    bool begin(const std::string& jobName, int profile) override;
    bool loadParameters(const std::string& parameterPath, const std::string* parameterText,
                        const JobInputs& inputs, std::string& why) override;
    JobPlan plan(const std::string& dataPath, bool bypass) override;
    int process(const std::string& dataPath, bool bypass, JobOutputsOwner& outputs,
                std::vector<std::string>& fault) override;
    bool savePicture(const std::string& path, std::string& why, bool& shown) override;
    void end(int result) override;

private:
    JobSteps& steps_;
    const WindowHand& hand_;
};
