# The attribute modifiers compare a numeric attribute and urgency as numbers, not as text; a
# task without the attribute counts as below any number, as with estimate<10.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf '%s\n' verbose=nothing uda.estimate.type=numeric uda.estimate.label=Est report.x.columns=id report.x.sort=id+ 'report.x.filter=status:pending' report.x.labels=ID >> orvrc
$ orv add Nine estimate:9 && orv add Ten estimate:10 && orv add Hundred estimate:100
$ orv add Urgent +next
$ orv estimate.over:10 x | xargs
3
$ orv estimate.above:9 x | xargs
2 3
$ orv estimate.under:10 x | xargs
1 4
$ orv estimate.below:100 x | xargs
1 2 4
$ orv estimate.over:9 estimate.under:100 x | xargs
2
$ orv estimate:10 x | xargs
2
$ orv estimate.is:9 x | xargs
1
$ orv estimate.not:10 estimate.any: x | xargs
1 3
$ orv estimate.has:0 x | xargs
2 3
$ orv urgency.over:10 x | xargs
4
$ orv urgency.under:10 x | xargs
1 2 3
