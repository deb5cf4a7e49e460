# The urgency breakdown over several tasks: user terms by tag (a virtual one too), by project
# prefix with a negative coefficient, by attribute value and presence; figures repeat from task
# to task.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' 'verbose=nothing' 'urgency.user.tag.home.coefficient=2.5' 'urgency.user.tag.OVERDUE.coefficient=1.25' 'urgency.uda.size.3.coefficient=0.75' 'urgency.uda.size.coefficient=0.5' 'uda.size.type=numeric' 'urgency.user.project.Ho.coefficient=-1' >> orvrc
$ printf '%s\n' '[description:"one" due:"1781000000" entry:"1781524800" project:"Home" size:"3" status:"pending" tags:"home" uuid:"00000000-0000-4000-8000-000000000001"]' '[description:"two" entry:"1781524800" project:"Home" size:"3" status:"pending" tags:"home" uuid:"00000000-0000-4000-8000-000000000002"]' '[description:"three" entry:"1781438400" project:"Work" size:"4" status:"pending" tags:"work" uuid:"00000000-0000-4000-8000-000000000003"]' > data/pending.data
$ orv info | sed -n '/^    /p'
             3
    project          1 *    1 =      1
    tags           0.8 *    1 =    0.8
    due          0.965 *   12 =   11.6
    UDA size.3       1 * 0.75 =   0.75
    UDA size         1 *  0.5 =    0.5
    PROJECT Ho       1 *   -1 =     -1
    TAG OVERDUE      1 *  1.2 =   1.25
    TAG home         1 *  2.5 =    2.5
                                ------
                                 17.38
             3
    project         1 *    1 =      1
    tags          0.8 *    1 =    0.8
    UDA size.3      1 * 0.75 =   0.75
    UDA size        1 *  0.5 =    0.5
    PROJECT Ho      1 *   -1 =     -1
    TAG home        1 *  2.5 =    2.5
                               ------
                                 4.55
             4
    project       1 *    1 =      1
    tags        0.8 *    1 =    0.8
    age       0.003 *    2 =  0.005
    UDA size      1 *  0.5 =    0.5
                             ------
                              2.305
