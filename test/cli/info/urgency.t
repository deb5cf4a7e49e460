# The urgency breakdown of information: its terms, the user and attribute coefficients, and
# the number forms of each cell.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' 'verbose=nothing' 'urgency.user.project.Home.coefficient=2.5' 'urgency.user.keyword.milk.coefficient=0.8' 'urgency.uda.priority.H.coefficient=6' 'urgency.uda.size.coefficient=1.5' 'uda.size.type=numeric' 'uda.size.label=Size' 'urgency.age.coefficient=0' >> orvrc
$ printf '%s\n' '[description:"buy milk" due:"1781524800" entry:"1781524800" priority:"H" project:"Home.Garden" size:"1" status:"pending" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"Milk" entry:"1781524800" priority:"HH" project:"MyHome" status:"pending" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"nothing" entry:"1781524800" status:"pending" uuid:"00000000-0000-4000-8000-000000000003"]' > data/pending.data
# Project prefix, keyword, exact value and presence rules; the age term's coefficient of 0
# leaves it out.
$ orv 1 info | sed -n '/^    project/,$p'
    project             1 *    1 =      1
    due             0.733 *   12 =    8.8
    UDA priority.H      1 *    6 =      6
    UDA size            1 *  1.5 =    1.5
    KEYWORD milk        1 *  0.8 =    0.8
    PROJECT Home        1 *  2.5 =    2.5
                                   ------
                                     20.6

$ orv 2 info | sed -n '/^    project/,$p'
    project      1 *    1 =      1
                            ------
                                 1

# An urgency of exactly 0: no breakdown at all.
$ orv 3 info
ID           3
Description  nothing
Status       Pending
Entered      2026-06-15 12:00:00 ()
Virtual tags PENDING READY UNBLOCKED LATEST
UUID         00000000-0000-4000-8000-000000000003
Urgency         0

$ orv _urgency
task 1 urgency 20.6
task 2 urgency 1
task 3 urgency 0
$ orv 3 _urgency
task 3 urgency 0
