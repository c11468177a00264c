/*
 * Names its own copy of the proposal, then checks for duplicates and inserts it within one update
 * of the store's list.
 */
#include "ProposalStore.h"

#include "RecordingUi.h"
#include "Shed.h"

#include <list>

namespace kestrow::design {

SaveOutcome SaveProposal(const std::string& dataFile, shed::KestrowEngine proposal, const std::string& name,
                         std::string& problem)
{
    // Set before the search below, which compares the name as the record holds it, not the text
    // passed in.
    shed::SetNameText(proposal.Name, name);
    plat::RecordingUi ui;
    shed::NoPickList picks;
    shed::TShed<shed::KestrowEngine> store(dataFile, ui, picks);
    if (!store.ReadProblem().empty()) {
        problem = store.ReadProblem();
        return SaveOutcome::Failed;
    }
    bool taken = false;
    const bool stored = store.Update(
        [&](std::list<shed::KestrowEngine>& list) {
            for (const auto& r : list)
                taken = taken || shed::SameName(r.Name, proposal.Name);
            if (taken)
                return false;
            list.push_front(proposal);
            return true;
        },
        problem);
    // `stored` has two values for three outcomes, so the flag set in the lambda is tested first.
    if (taken)
        return SaveOutcome::NameTaken;
    return stored ? SaveOutcome::Saved : SaveOutcome::Failed;
}

} // namespace kestrow::design
