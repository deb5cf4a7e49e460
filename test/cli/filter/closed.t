# Whether completed.data is read follows where a negation or a junction touches the status:
# the results are those of a filter over every task.
$ orv rc.confirmation=off rc.verbose=nothing _version
2.5.0
$ printf "verbose=nothing\nconfirmation=off\n" >> orvrc
$ orv add Buy milk +shop && orv add Sell eggs project:Farm && orv add Mend pen project:Farm
$ orv add Old chore project:Farm +pending && orv add Gone thing
$ orv 4 done && orv 5 delete
$ orv status:pending description.hasnt:milk _unique description
Mend pen
Sell eggs
$ orv status:pending -shop _unique description
Mend pen
Sell eggs
$ orv status:pending or status:waiting count
3
$ orv ! status:pending count
2
$ orv status.not:pending _unique description
Gone thing
Old chore
$ orv status:pending or project:Farm count
4
# An open status named by another word is no status comparison.
$ orv status:completed -pending count
0
$ orv status:completed +pending _unique description
Old chore
$ orv status:deleted description.hasnt:pending _unique description
Gone thing
